#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/DesktopValues.h"

namespace lumora {

// A whole screen's picture for desktops the program paints itself: 0x00RRGGBB per pixel, rows
// top-down, width * height pixels.
struct ScreenImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;
};

// Decodes the picture file and places it on a screen of the given size. Error naming the file
// when it cannot be read.
using ScreenPainter =
    std::function<ScreenImage(const std::filesystem::path& picture, WallpaperPlacement placement,
                              std::int32_t width, std::int32_t height)>;

// One desktop's own way of showing a wallpaper.
class DesktopBackend {
public:
    virtual ~DesktopBackend() = default;

    // The desktop's name in messages ("GNOME", "XFCE", "X11 без рабочего стола").
    virtual std::string_view Name() const = 0;
    // Whether the desktop opens the file itself, and so may keep a picture by its file name.
    virtual bool ReadsPictureFile() const = 0;
    // Shows the picture; Error naming the desktop and the reason when the desktop refuses.
    virtual void Show(const std::filesystem::path& picture, WallpaperPlacement placement) = 0;
};

}  // namespace lumora
