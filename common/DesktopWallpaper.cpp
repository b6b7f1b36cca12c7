#include "common/DesktopWallpaper.h"

#include "common/ScreenComposition.h"
#include "platform/DesktopBridge.h"

namespace lumora {

bool ApplyDesktopWallpaper(const Registry& registry) {
    return ApplyDesktopValues(registry, ComposeScreen);
}

}  // namespace lumora
