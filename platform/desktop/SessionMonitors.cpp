#include "platform/desktop/SessionMonitors.h"

#include <algorithm>
#include <tuple>

#include "platform/Error.h"
#include "platform/desktop/SwayOutputs.h"
#include "platform/desktop/WaylandOutputs.h"
#include "platform/desktop/X11Monitors.h"

namespace lumora {

std::vector<Monitor> SessionMonitors(const DetectedDesktop& desktop,
                                     const EnvironmentLookup& environment) {
    std::vector<Monitor> monitors;
    if (desktop.kind == DesktopKind::Sway) {
        std::vector<std::string> swayEnvironment;
        if (const auto socket = environment("SWAYSOCK")) {
            swayEnvironment.push_back("SWAYSOCK=" + *socket);
        }
        monitors = SwayOutputs(swayEnvironment);
    } else if (desktop.kind == DesktopKind::Wlroots) {
        monitors = ReadWaylandSession(environment).outputs;
        if (monitors.empty()) {
            throw Error(ErrorKind::WaylandNoOutput);
        }
    } else {
        // KDE Plasma's scripting tells screens in layout units only (screenGeometry), not in
        // physical pixels, and the GNOME family's display interface is not the same on every
        // member: RandR through X (XWayland under Wayland) answers for all of them alike.
        const std::string display = environment("DISPLAY").value_or("");
        if (display.empty()) {
            throw desktop.description.empty()
                ? Error(ErrorKind::MonitorsWithoutSession)
                : Error(ErrorKind::MonitorsWithoutDisplay, {desktop.description});
        }
        monitors = X11Monitors(display);
    }
    std::stable_sort(monitors.begin(), monitors.end(), [](const Monitor& a, const Monitor& b) {
        return std::tie(a.x, a.y) < std::tie(b.x, b.y);
    });
    return monitors;
}

}  // namespace lumora
