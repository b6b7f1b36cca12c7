#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/DesktopValues.h"
#include "platform/ScreenImage.h"

namespace lumora {

// The screen a desktop without a picture service shows: the picture (a .bmp, or a .jpg by its
// extension) centred (cropped evenly when larger), tiled from the top-left corner, or stretched to
// the whole screen with area averaging, on black. A bitmap is read a band at a time and only what
// lands on the screen is kept, whatever size its header claims. Error naming the file when it
// cannot be read, or when a whole JPEG or a bitmap's row would pass the picture memory budget.
ScreenImage ComposeScreen(const std::filesystem::path& picture, WallpaperPlacement placement,
                          std::int32_t width, std::int32_t height);

// The same screen painted in place, on an area of its size: every pixel of it is set once, and a
// bitmap's rows go from the reader's buffer straight into it. Errors as ComposeScreen's.
void PaintScreen(const std::filesystem::path& picture, WallpaperPlacement placement,
                 const ScreenArea& area);

// Writes the image as a 24-bit bitmap (untagged: it is no bitmap of the rotation's), row by row.
// Error naming the file when it cannot be written; nothing is then left at the path.
void WriteScreenBitmap(const std::filesystem::path& path, const ScreenImage& image);

}  // namespace lumora
