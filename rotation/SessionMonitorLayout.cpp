#include "rotation/SessionMonitorLayout.h"

#include "platform/Error.h"
#include "platform/desktop/DesktopDetection.h"
#include "platform/desktop/SessionMonitors.h"

namespace lumora {

std::vector<Monitor> SessionMonitorLayout() {
    const DetectedDesktop desktop = DetectSessionDesktop();
    if (desktop.kind == DesktopKind::None || desktop.kind == DesktopKind::Unsupported) {
        return {};
    }
    try {
        return SessionMonitors(desktop);
    } catch (const Error&) {
        // Not reported here: the desktop bridge meets the same display when it shows the
        // wallpaper, and its report names it. The step itself does not depend on it.
        return {};
    }
}

}  // namespace lumora
