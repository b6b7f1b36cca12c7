#pragma once

#include <memory>

#include "platform/desktop/SessionWatch.h"

namespace lumora {

// GNOME on Wayland, which has no X display of its own to watch: mutter's display configuration
// (org.gnome.Mutter.DisplayConfig on the session bus) says MonitorsChanged after each new layout,
// and the session is over when mutter leaves the bus or the bus closes. The signals are read from
// the bus's socket itself (DbusConnection): no GIO, no thread; nothing wakes while nothing is
// said. Error naming the bus and why when the session bus cannot be reached.
std::unique_ptr<SessionWatch> WatchMutterDisplays();

}  // namespace lumora
