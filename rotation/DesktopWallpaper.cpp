#include "rotation/DesktopWallpaper.h"

#include "imaging/ScreenComposition.h"
#include "platform/PrefixLock.h"
#include "platform/desktop/DesktopBridge.h"
#include "rotation/MonitorBitmaps.h"

namespace lumora {

bool ApplyDesktopWallpaper(const Registry& registry) {
    // Each show replaces the snapshots in <prefix>/desktop: two at once would remove each other's.
    const PrefixLock lock;
    return ApplyDesktopValues(registry, {PaintScreen, PictureForMonitor, WriteScreenBitmap});
}

}  // namespace lumora
