#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/DesktopDetection.h"

namespace lumora {

// Wayland compositors without a wallpaper setting of their own (wayfire, labwc, river, Hyprland,
// any other that offers the layer-shell protocol): the picture is drawn by swaybg, one process for
// all outputs, each output named with its own picture and mode. swaybg is started detached from
// whoever shows (lumo4, lumora next, the logon runner), so that it stays for the session and ends
// with the compositor; the one shown before is ended only once the new one has had time to draw
// (two swaybg: the older stays in front), so the screen never goes grey between pictures. Its
// process is named in a file in XDG_RUNTIME_DIR, one per Wayland display.
class SwaybgBackground : public DesktopBackend {
public:
    // `desktop` names the compositor in messages.
    explicit SwaybgBackground(std::string desktop,
                              const EnvironmentLookup& environment = ProcessEnvironment);

    std::string_view Name() const override { return desktop_; }
    bool ReadsPictureFile() const override { return true; }
    void Show(const std::filesystem::path& picture, WallpaperPlacement placement) override;
    void ShowOnMonitors(const std::vector<MonitorPicture>& monitors) override;

    // How long the swaybg shown before stays after a new one has started.
    static constexpr std::chrono::milliseconds kHandOver{2000};

    // The file naming the running swaybg's process.
    std::filesystem::path ProcessFile() const { return processFile_; }

    // swaybg's arguments for the pictures: `-o OUTPUT -i FILE -m MODE` each ("*": every output).
    static std::vector<std::string> Arguments(const std::vector<MonitorPicture>& monitors);

private:
    void Start(const std::vector<MonitorPicture>& monitors);

    std::string desktop_;
    std::filesystem::path processFile_;
};

}  // namespace lumora
