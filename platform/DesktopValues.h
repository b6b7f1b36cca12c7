#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Registry.h"

namespace lumora {

// HKCU key whose values name the desktop's picture and how it is placed, each value named once.
// Enable remembers every one of kDesktopValueNames before it writes, so that a failure puts each
// back: a new desktop value is its name here and its entry in the list.
inline constexpr std::string_view kDesktopKey = "\\Control Panel\\Desktop";
inline constexpr std::string_view kWallpaperValue = "Wallpaper";
inline constexpr std::string_view kTileWallpaperValue = "TileWallpaper";
inline constexpr std::string_view kWallpaperStyleValue = "WallpaperStyle";
inline constexpr std::array kDesktopValueNames{kWallpaperValue, kTileWallpaperValue,
                                               kWallpaperStyleValue};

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

// Writes "Wallpaper" := the picture's path, then the placement as "TileWallpaper" and
// "WallpaperStyle" (centred 0 0, tiled 1 0, stretched 0 2); without a placement "Wallpaper" only.
// Error naming the key when it does not exist.
void WriteDesktopValues(Registry& registry, std::string_view wallpaper,
                        std::optional<WallpaperPlacement> placement);

}  // namespace lumora
