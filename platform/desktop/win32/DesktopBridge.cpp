#include "platform/desktop/DesktopBridge.h"

#include <windows.h>

#include <string>

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/RegistryNames.h"
#include "platform/win32/WideText.h"

// The Win32 implementation: Windows reads "TileWallpaper" and "WallpaperStyle" from the registry
// as it applies the picture; it only has to be asked to do so now. Programs of the Run key start
// after the desktop is drawn, so without this request the new picture would show only at the next
// logon. Windows places the picture on each monitor itself and the program never paints it here,
// so the services go unused.
namespace lumora {

bool ApplyDesktopValues(const Registry& registry, WallpaperServices) {
    const DesktopValues values = ReadDesktopValues(registry);
    if (values.wallpaper.empty()) {
        return false;
    }
    if (!FileExists(PathFromUtf8(values.wallpaper))) {
        throw Error(
            ErrorKind::WallpaperFileMissing,
            {values.wallpaper, FullRegistryKeyName(RegistryRoot::CurrentUser, kDesktopKey)});
    }
    std::wstring path = WideFromUtf8(values.wallpaper);
    if (!SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, path.data(), SPIF_SENDCHANGE)) {
        const DWORD code = GetLastError();
        throw Error(ErrorKind::WallpaperNotApplied, {values.wallpaper},
                    SystemError(static_cast<int>(code)));
    }
    return true;
}

}  // namespace lumora
