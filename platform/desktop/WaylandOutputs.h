#pragma once

#include <vector>

#include "platform/desktop/DesktopDetection.h"
#include "platform/desktop/Monitor.h"
#include "platform/desktop/WaylandConnection.h"

namespace lumora {

// What a Wayland compositor offers that Lumora uses where it has no wallpaper setting of its own.
struct WaylandSession {
    // zwlr_layer_shell_v1, through which swaybg draws under the windows.
    bool layerShell = false;
    // The outputs, named as swaybg names them (wl_output 4 or xdg-output 2; empty when the
    // compositor tells neither), placed in the layout (xdg-output's logical position, else the
    // output's own), measured in physical pixels (the current mode, turned as the output is).
    // The first is taken for the primary one, as Qt does.
    std::vector<Monitor> outputs;
};

// Asks the compositor of WAYLAND_DISPLAY through the wire protocol. Error WaylandUnreachable,
// WaylandConnectionClosed, WaylandCompositorError or WaylandMessageMalformed.
WaylandSession ReadWaylandSession(const EnvironmentLookup& environment = ProcessEnvironment);

// The names of the globals that announce an output: a registry event naming one of them is a
// change of the layout.
inline constexpr char kWaylandOutputInterface[] = "wl_output";

}  // namespace lumora
