/*
 * Shows the stored desktop values by handing ApplyDesktopValues its painting, per-monitor picture,
 * bitmap writing and lock-screen parts, under the prefix's lock.
 */
#include "rotation/DesktopWallpaper.h"

#include "imaging/ScreenComposition.h"
#include "platform/PrefixLock.h"
#include "platform/desktop/DesktopBridge.h"
#include "rotation/MonitorPictures.h"
#include "rotation/Settings.h"

namespace lumora {

bool ApplyDesktopWallpaper(const Registry& registry) {
    // Each show replaces the snapshots in <prefix>/desktop: two at once would remove each other's.
    const PrefixLock lock;
    // The lock is taken before the state path is read and stays held until ApplyDesktopValues
    // returns.
    const auto statePath = StateFilePath(ReadWindowsDirectory(registry));
    // The lambda binds the state path, so PicturesForMonitors fits a slot that passes only the
    // wallpaper, the placement and the monitors.
    const auto picturesForMonitors = [&](const std::filesystem::path& wallpaper,
                                         WallpaperPlacement placement,
                                         const std::vector<Monitor>& monitors) {
        return PicturesForMonitors(statePath, wallpaper, placement, monitors);
    };
    return ApplyDesktopValues(
        registry, {PaintScreen, picturesForMonitors, WriteScreenBitmap, ReadLockScreen(registry)});
}

}  // namespace lumora
