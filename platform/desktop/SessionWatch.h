#pragma once

#include <memory>

#include "platform/desktop/DesktopDetection.h"

namespace lumora {

// What the logon runner learns from the session while it waits, through one descriptor it polls
// among others: the monitors' layout changed, or the session ended. Reading costs nothing while
// nothing happens: the descriptor becomes readable only when the session says something.
class SessionWatch {
public:
    enum class News { Nothing, LayoutChanged, SessionEnded };

    virtual ~SessionWatch() = default;
    // Readable (poll) when there is news.
    virtual int Descriptor() const = 0;
    // Takes in what has arrived, without waiting.
    virtual News Read() = 0;
};

// The session's watch: on sway, the output events of `swaymsg -t subscribe` (which ends with
// sway), or on sway 1.7, which has none, its workspace events when they come with other outputs;
// on a Wayland compositor shown through swaybg (Wlroots), its outputs as the Wayland registry
// announces them and as they tell their changes, the connection closing when the compositor goes;
// on GNOME under Wayland, mutter's MonitorsChanged on the session bus (MutterDisplayWatch.h; the
// X display, when there is one, only if the bus cannot be reached); wherever else there is an X
// display, RandR's screen, CRTC and output changes of its root window, the connection closing
// when the server goes. Nothing when the session has none of these, or when the desktop is to be
// left alone (LUMORA_DESKTOP=none): there is nothing to follow. Error naming the display, the
// compositor, the session bus or swaymsg when it cannot be reached.
std::unique_ptr<SessionWatch> WatchSession(
    const DetectedDesktop& desktop, const EnvironmentLookup& environment = ProcessEnvironment);

}  // namespace lumora
