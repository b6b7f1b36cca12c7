#include "rotation/SessionMonitorSizes.h"

#include "platform/Error.h"
#include "platform/desktop/DesktopDetection.h"
#include "platform/desktop/SessionMonitors.h"

namespace lumora {

std::vector<PictureSize> SessionMonitorSizes() {
    const DetectedDesktop desktop = DetectDesktop();
    if (desktop.kind == DesktopKind::None || desktop.kind == DesktopKind::Unsupported) {
        return {};
    }
    std::vector<PictureSize> sizes;
    try {
        for (const Monitor& monitor : SessionMonitors(desktop)) {
            sizes.push_back({monitor.width, monitor.height});
        }
    } catch (const Error&) {
        // Not reported here: the desktop bridge meets the same display when it shows the
        // wallpaper, and its report names it. The step itself does not depend on it.
        return {};
    }
    return sizes;
}

}  // namespace lumora
