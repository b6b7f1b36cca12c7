#pragma once

#include <cstdint>
#include <string>

namespace lumora {

// One monitor of the session: its place in the desktop's layout and its size in physical pixels
// (what a picture made for it must measure).
struct Monitor {
    std::string name;  // as the desktop names it ("HDMI-1", "HEADLESS-2"); may be empty on X11
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool primary = false;

    bool operator==(const Monitor&) const = default;
};

}  // namespace lumora
