/*
 * Writes the HKCU desktop wallpaper values from a bitmap path and a placement.
 */
#include "rotation/DesktopValuesWriter.h"

#include "rotation/Settings.h"

namespace lumora {

void WriteDesktopValues(Registry& registry, std::string_view bitmapPath,
                        const Placement& placement) {
    const auto root = RegistryRoot::CurrentUser;
    // "Wallpaper" is written before the placement is looked at, so Kind::Other still sets the
    // bitmap while leaving both style values as they were.
    registry.WriteString(root, kDesktopKey, "Wallpaper", bitmapPath);
    const char* tile = "0";
    const char* style = "0";
    // Stretched, for instance, leaves tile at "0" and sets style to "2".
    switch (placement.GetKind()) {
        case Placement::Kind::Centred:
        case Placement::Kind::Best:
            break;
        case Placement::Kind::Tiled:
            tile = "1";
            break;
        case Placement::Kind::Stretched:
            style = "2";
            break;
        case Placement::Kind::Other:
            return;
    }
    registry.WriteString(root, kDesktopKey, "TileWallpaper", tile);
    registry.WriteString(root, kDesktopKey, "WallpaperStyle", style);
}

}  // namespace lumora
