#pragma once

#include <string>
#include <string_view>

#include "platform/Registry.h"

namespace lumora {

// HKCU key whose values name the desktop's picture and how it is placed.
inline constexpr std::string_view kDesktopKey = "\\Control Panel\\Desktop";

enum class WallpaperPlacement { Centred, Tiled, Stretched };

// What the desktop values ask the desktop to show.
struct DesktopValues {
    std::string wallpaper;  // "Wallpaper": the picture's path (UTF-8); empty: no picture
    WallpaperPlacement placement = WallpaperPlacement::Centred;
};

// "TileWallpaper" "1": tiled; otherwise "WallpaperStyle" "2": stretched; anything else centred.
WallpaperPlacement PlacementOf(std::string_view tileWallpaper, std::string_view wallpaperStyle);

// Reads "Wallpaper", "TileWallpaper" and "WallpaperStyle"; missing values read as empty.
DesktopValues ReadDesktopValues(const Registry& registry);

}  // namespace lumora
