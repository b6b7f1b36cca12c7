#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "imaging/PictureSize.h"

namespace lumora {

// A «Лучший вид» picture is composed once for each monitor size of the session. The bitmap for
// "Resolution" is the one the desktop values name; the one for every other size lies beside it as
// "<its name without .bmp>.<width>x<height>.bmp", a generated bitmap like it, and the desktop
// bridge finds it there by the monitor's size.
std::string MonitorBitmapPath(std::string_view mainBitmapPath, PictureSize monitorSize);

// The file to show on a monitor of the given size: the bitmap composed for that size when the
// wallpaper is a generated bitmap and one for that size lies beside it (also a generated bitmap),
// else the wallpaper itself. A user's own bitmap beside their own wallpaper is never taken for it.
std::filesystem::path PictureForMonitor(const std::filesystem::path& wallpaper, std::int32_t width,
                                        std::int32_t height);

}  // namespace lumora
