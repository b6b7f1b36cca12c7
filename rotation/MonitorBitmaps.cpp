/*
 * Derives the names of the per-size bitmaps beside a main bitmap, and uses one for a monitor only
 * when both the wallpaper and that file are generated bitmaps.
 */
#include "rotation/MonitorBitmaps.h"

#include "platform/Files.h"
#include "rotation/GeneratedBitmap.h"

namespace lumora {

std::string MonitorBitmapPath(std::string_view mainBitmapPath, PictureSize monitorSize) {
    std::string_view stem = mainBitmapPath;
    // Only a lowercase ".bmp" is stripped: "p.bmp" at 1280x1024 gives "p.1280x1024.bmp", but
    // "p.BMP" gives "p.BMP.1280x1024.bmp".
    if (stem.size() >= 4 && stem.substr(stem.size() - 4) == ".bmp") {
        stem.remove_suffix(4);
    }
    return std::string(stem) + "." + std::to_string(monitorSize.width) + "x" +
           std::to_string(monitorSize.height) + ".bmp";
}

std::filesystem::path PictureForMonitor(const std::filesystem::path& wallpaper, std::int32_t width,
                                        std::int32_t height) {
    if (!IsGeneratedBitmap(wallpaper)) {
        return wallpaper;
    }
    const auto candidate =
        PathFromUtf8(MonitorBitmapPath(PathToUtf8(wallpaper), PictureSize{width, height}));
    // The candidate is checked as well, so a file that merely has that name is passed over for the
    // wallpaper.
    return IsGeneratedBitmap(candidate) ? candidate : wallpaper;
}

}  // namespace lumora
