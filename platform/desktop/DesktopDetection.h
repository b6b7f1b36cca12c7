#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/Error.h"

namespace lumora {

// The desktops whose own interface the bridge knows.
// None: the desktop is left alone (LUMORA_DESKTOP=none, for tests and for users who set their
// wallpaper by other means).
enum class DesktopKind {
    Gnome,
    Cinnamon,
    Mate,
    Xfce,
    Kde,
    Lxqt,
    Sway,
    // A Wayland compositor without a wallpaper setting, shown through swaybg.
    Wlroots,
    PlainX11,
    None,
    Unsupported
};

struct DetectedDesktop {
    DesktopKind kind = DesktopKind::Unsupported;
    // What the session told: XDG_CURRENT_DESKTOP, XDG_SESSION_TYPE, DISPLAY, WAYLAND_DISPLAY, as
    // messages name it ("XDG_CURRENT_DESKTOP=\"LXDE\", DISPLAY=\":0\""); empty when it told none.
    std::string description;
    // For Unsupported: what keeps the desktop from being driven (DesktopNotSupported,
    // DesktopWithoutDisplay, NoGraphicalSession, DesktopNotRecognised).
    std::optional<Error> problem;
    // The desktop's name as the session gave it: messages name a Wlroots compositor by it.
    std::string name;
};

// Reads one environment variable; nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The process's own environment.
std::optional<std::string> ProcessEnvironment(const char* name);

// LUMORA_DESKTOP, when set, names the desktop ("gnome", "xfce", "x11", "none", ... as in
// XDG_CURRENT_DESKTOP, plus "x11" and "none"). Otherwise finds the running desktop from
// XDG_CURRENT_DESKTOP (a ":"-separated list, first known name
// wins), else DESKTOP_SESSION, else the session itself: a sway socket, or an X display with no
// Wayland one (plain X11, where a window manager alone shows the root window).
DetectedDesktop DetectDesktop(const EnvironmentLookup& environment = ProcessEnvironment);

// DetectDesktop, and where it knows no desktop in a Wayland session (WAYLAND_DISPLAY), the
// compositor asked whether it offers the layer-shell protocol: then swaybg can show the wallpaper
// there (Wlroots). The compositor is not asked when the desktop is known or there is no Wayland.
DetectedDesktop DetectSessionDesktop(const EnvironmentLookup& environment = ProcessEnvironment);

}  // namespace lumora
