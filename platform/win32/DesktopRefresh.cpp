#include "platform/DesktopRefresh.h"

#include <windows.h>

#include <string>

#include "platform/win32/WideText.h"

// The Win32 implementation: programs of the Run key start after the desktop is drawn, so without
// this request the new picture would show only at the next logon. Windows reads "TileWallpaper"
// and "WallpaperStyle" from the registry as it applies the picture.
namespace lumora {

void ShowWallpaperNow(std::string_view wallpaperPath) noexcept {
    try {
        std::wstring path = WideFromUtf8(wallpaperPath);
        SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, path.data(), SPIF_SENDCHANGE);
    } catch (...) {
        // The values are written; the picture shows at the next logon.
    }
}

}  // namespace lumora
