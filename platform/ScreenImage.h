#pragma once

#include <cstdint>
#include <vector>

namespace lumora {

// A whole screen's picture for desktops the program paints itself: 0x00RRGGBB per pixel, rows
// top-down, width * height pixels. Imaging composes it, the desktop bridge shows it.
struct ScreenImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;
};

}  // namespace lumora
