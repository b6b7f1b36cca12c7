#include "rotation/DesktopWallpaper.h"

#include "imaging/ScreenComposition.h"
#include "platform/desktop/DesktopBridge.h"
#include "rotation/MonitorBitmaps.h"

namespace lumora {

bool ApplyDesktopWallpaper(const Registry& registry) {
    return ApplyDesktopValues(registry, {ComposeScreen, PictureForMonitor, WriteScreenBitmap});
}

}  // namespace lumora
