#pragma once

#include <string_view>

#include "platform/Registry.h"
#include "rotation/Placement.h"

namespace lumora {

// "Wallpaper" := bitmap path, then by the letter "TileWallpaper" and "WallpaperStyle" ("C" 0 0,
// "N" 1 0, "S" 0 2, "B" 0 0; any other letter: neither), under HKCU kDesktopKey, which must exist.
void WriteDesktopValues(Registry& registry, std::string_view bitmapPath,
                        const Placement& placement);

}  // namespace lumora
