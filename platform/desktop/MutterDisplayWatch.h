#pragma once

#include <memory>

#include "platform/desktop/SessionWatch.h"

namespace lumora {

// GNOME on Wayland, which has no X display of its own to watch: mutter's display configuration
// (org.gnome.Mutter.DisplayConfig on the session bus) says MonitorsChanged after each new layout,
// and the session is over when mutter leaves the bus. The signals are read by GDBus's own thread,
// which wakes the runner through an event descriptor; nothing wakes while nothing is said. Error
// naming the bus or GIO when the session bus cannot be reached.
std::unique_ptr<SessionWatch> WatchMutterDisplays();

}  // namespace lumora
