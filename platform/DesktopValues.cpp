#include "platform/DesktopValues.h"

namespace lumora {

WallpaperPlacement PlacementOf(std::string_view tileWallpaper, std::string_view wallpaperStyle) {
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
    return {read("Wallpaper"), PlacementOf(read("TileWallpaper"), read("WallpaperStyle"))};
}

}  // namespace lumora
