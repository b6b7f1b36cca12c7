#pragma once

#include <string>
#include <vector>

#include "platform/desktop/Monitor.h"

namespace lumora {

// The RandR 1.5 monitors of the X display ("" for the default, as DISPLAY names it), in the
// server's order, one of them primary; one monitor with the whole screen when the server reports
// one monitor, none, or has no RandR 1.5. Error naming the display when it cannot be reached.
std::vector<Monitor> X11Monitors(const std::string& display);

// The RandR outputs that show a picture now (each with a mode on a CRTC), named and placed as
// RandR tells, in the server's order: the monitors as desktops that go by outputs see them
// (xfdesktop), where a monitor made with xrandr --setmonitor is none. Empty without RandR. Errors
// as X11Monitors.
std::vector<Monitor> X11Outputs(const std::string& display);

}  // namespace lumora
