#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/DesktopServices.h"

namespace lumora::test {

// sway run headless for real with a number of virtual outputs (HEADLESS-1, HEADLESS-2, ...),
// stopped when this ends. When the tests run as root it runs as nobody, since sway refuses root.
struct HeadlessSway {
    std::filesystem::path socket;  // SWAYSOCK
    std::string wayland;           // WAYLAND_DISPLAY, inside the runtime folder
    BackgroundProcess process;
};

// Starts it with `runtime` (made here, for sway's user alone; its parent is opened for passing
// through) as XDG_RUNTIME_DIR and waits at most 10 s for its IPC socket. Nothing when sway is
// missing or does not start.
std::optional<HeadlessSway> StartHeadlessSway(const std::filesystem::path& runtime, int outputs);

// The first program the compositor's tests run (sway, swaymsg, swaybg, grim, setpriv) that is not
// installed; nothing when all are.
std::optional<std::string> MissingSwayTool();

// The screen as grim reads it (binary PPM); empty (width 0) when grim fails.
struct GrimScreen {
    int width = 0;
    int height = 0;
    std::string pixels;
    // 0xRRGGBB.
    std::uint32_t At(int x, int y) const;
};

// The whole layout of the compositor at `wayland` in `runtime`, or with an output's name that
// output alone (grim -o), through the file given.
GrimScreen Capture(const std::filesystem::path& runtime, const std::string& wayland,
                   const std::filesystem::path& file, const std::string& output = "");

}  // namespace lumora::test
