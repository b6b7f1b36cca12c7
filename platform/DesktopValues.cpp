/*
 * Maps the desktop registry values to a wallpaper path and a placement and back: reading tolerates
 * missing or unknown values, and writing emits the fixed pairs that PlacementOf reads back.
 */
#include "platform/DesktopValues.h"

namespace lumora {

WallpaperPlacement PlacementOf(std::string_view tileWallpaper, std::string_view wallpaperStyle) {
    // Tiling wins over the style: "1" with style "2" still reads as tiled.
    if (tileWallpaper == "1") {
        return WallpaperPlacement::Tiled;
    }
    if (wallpaperStyle == "2") {
        return WallpaperPlacement::Stretched;
    }
    return WallpaperPlacement::Centred;
}

DesktopValues ReadDesktopValues(const Registry& registry) {
    const auto read = [&](std::string_view name) {
        return registry.ReadString(RegistryRoot::CurrentUser, kDesktopKey, name)
            .value_or(std::string());
    };
    return {read(kWallpaperValue),
            PlacementOf(read(kTileWallpaperValue), read(kWallpaperStyleValue))};
}

void WriteDesktopValues(Registry& registry, std::string_view wallpaper,
                        std::optional<WallpaperPlacement> placement) {
    const auto root = RegistryRoot::CurrentUser;
    registry.WriteString(root, kDesktopKey, kWallpaperValue, wallpaper);
    // Without a placement, TileWallpaper and WallpaperStyle keep whatever they held.
    if (!placement) {
        return;
    }
    registry.WriteString(root, kDesktopKey, kTileWallpaperValue,
                         *placement == WallpaperPlacement::Tiled ? "1" : "0");
    // Example: Stretched writes "0" then "2", which PlacementOf reads back as Stretched.
    registry.WriteString(root, kDesktopKey, kWallpaperStyleValue,
                         *placement == WallpaperPlacement::Stretched ? "2" : "0");
}

}  // namespace lumora
