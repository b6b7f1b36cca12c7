#pragma once

#include <vector>

#include "platform/desktop/DesktopDetection.h"
#include "platform/desktop/Monitor.h"

namespace lumora {

// The monitors of the running session, left to right (then top to bottom), exactly one of them
// primary: sway's active outputs from swaymsg, every other desktop's through X RandR (GNOME on
// Wayland and KDE Plasma through XWayland). Where the session has one monitor, or none can be told
// apart, the one monitor is the whole X screen, as the wallpaper was prepared before monitors were
// read. Error naming what could not be read: the X display, or swaymsg and what it said.
std::vector<Monitor> SessionMonitors(const DetectedDesktop& desktop,
                                     const EnvironmentLookup& environment = ProcessEnvironment);

}  // namespace lumora
