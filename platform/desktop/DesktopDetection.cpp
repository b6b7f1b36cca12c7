/*
 * Works out which desktop runs the session from environment variables alone, apart from one
 * question put to a Wayland compositor. DetectDesktop tries LUMORA_DESKTOP first, then
 * XDG_CURRENT_DESKTOP as a colon list, then DESKTOP_SESSION, a sway socket, or an X display with
 * no Wayland one; Lowered and the name table make each match ignore case. DetectSessionDesktop
 * adds one step: a desktop still unknown in a Wayland session becomes Wlroots when its compositor
 * offers layer-shell. Every Unsupported result leaves with a problem saying why.
 */
#include "platform/desktop/DesktopDetection.h"

#include <array>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/desktop/WaylandOutputs.h"

namespace lumora {
namespace {

// Only ASCII A to Z are lowered; other bytes, UTF-8 included, pass through unchanged, so "GNOME"
// becomes "gnome".
std::string Lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lowered;
}

// Names desktops put in XDG_CURRENT_DESKTOP or DESKTOP_SESSION, lower-cased. Window managers
// without a desktop window of their own show the root window, which plain X11 paints.
constexpr std::array<std::pair<std::string_view, DesktopKind>, 34> kKnownNames{{
    {"gnome", DesktopKind::Gnome},
    {"gnome-classic", DesktopKind::Gnome},
    {"gnome-flashback", DesktopKind::Gnome},
    {"ubuntu", DesktopKind::Gnome},
    {"budgie", DesktopKind::Gnome},
    {"budgie-desktop", DesktopKind::Gnome},
    {"unity", DesktopKind::Gnome},
    {"pop", DesktopKind::Gnome},
    {"x-cinnamon", DesktopKind::Cinnamon},
    {"cinnamon", DesktopKind::Cinnamon},
    {"mate", DesktopKind::Mate},
    {"xfce", DesktopKind::Xfce},
    {"xfce4", DesktopKind::Xfce},
    {"kde", DesktopKind::Kde},
    {"plasma", DesktopKind::Kde},
    {"lxqt", DesktopKind::Lxqt},
    {"sway", DesktopKind::Sway},
    {"wayfire", DesktopKind::Wlroots},
    {"labwc", DesktopKind::Wlroots},
    {"river", DesktopKind::Wlroots},
    {"hyprland", DesktopKind::Wlroots},
    {"dwl", DesktopKind::Wlroots},
    {"wlroots", DesktopKind::Wlroots},
    {"i3", DesktopKind::PlainX11},
    {"openbox", DesktopKind::PlainX11},
    {"fluxbox", DesktopKind::PlainX11},
    {"awesome", DesktopKind::PlainX11},
    {"bspwm", DesktopKind::PlainX11},
    {"herbstluftwm", DesktopKind::PlainX11},
    {"dwm", DesktopKind::PlainX11},
    {"icewm", DesktopKind::PlainX11},
    {"jwm", DesktopKind::PlainX11},
    {"windowmaker", DesktopKind::PlainX11},
    {"qtile", DesktopKind::PlainX11},
}};

// A linear search of exact matches after lowering: "KDE" gives Kde, but "KDE " with a trailing
// space gives nothing.
std::optional<DesktopKind> KindOfName(std::string_view name) {
    const std::string lowered = Lowered(name);
    for (const auto& [known, kind] : kKnownNames) {
        if (lowered == known) {
            return kind;
        }
    }
    return std::nullopt;
}

// The first known entry of a ":"-separated list, and that entry.
std::optional<DesktopKind> KindOfList(std::string_view list, std::string& name) {
    // For "ubuntu:GNOME" the first entry already matches, so `name` becomes "ubuntu", as the
    // session wrote it and not lowered. Empty entries, as in "::xfce", match nothing and are
    // passed over.
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        if (auto kind = KindOfName(list.substr(0, colon))) {
            name = std::string(list.substr(0, colon));
            return kind;
        }
        // With no colon left, substr took the whole rest, so this was the last entry.
        if (colon == std::string_view::npos) {
            break;
        }
        list.remove_prefix(colon + 1);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ProcessEnvironment(const char* name) {
    // A variable that is set but empty gives an empty string, not nothing; callers test emptiness
    // for that.
    if (const char* value = std::getenv(name)) {
        return std::string(value);
    }
    return std::nullopt;
}

DetectedDesktop DetectDesktop(const EnvironmentLookup& environment) {
    const auto text = [&](const char* name) { return environment(name).value_or(""); };
    const std::string currentDesktop = text("XDG_CURRENT_DESKTOP");
    const std::string session = text("DESKTOP_SESSION");
    const std::string display = text("DISPLAY");
    const std::string wayland = text("WAYLAND_DISPLAY");

    DetectedDesktop detected;
    // An explicit choice ends detection here: it is matched lowered but quoted as written, and
    // "none" and "x11" are taken before the table, which holds neither. The X-display check below
    // is never reached, so "x11" stays PlainX11 even without DISPLAY.
    if (const std::string chosen = Lowered(text("LUMORA_DESKTOP")); !chosen.empty()) {
        detected.description = "LUMORA_DESKTOP=\"" + text("LUMORA_DESKTOP") + "\"";
        if (chosen == "none") {
            detected.kind = DesktopKind::None;
        } else if (chosen == "x11") {
            detected.kind = DesktopKind::PlainX11;
        } else {
            detected.kind = KindOfName(chosen).value_or(DesktopKind::Unsupported);
            detected.name = text("LUMORA_DESKTOP");
            // Set for a known name too; MakeDesktopBackend reads the problem only for Unsupported.
            detected.problem = Error(ErrorKind::DesktopNotSupported, {text("LUMORA_DESKTOP")});
        }
        return detected;
    }
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "XDG_SESSION_TYPE",
                             "DISPLAY", "WAYLAND_DISPLAY"}) {
        // Only set, non-empty variables are listed, joined by ", ", e.g.
        // XDG_CURRENT_DESKTOP="LXDE", DISPLAY=":0".
        if (const auto value = environment(name); value && !value->empty()) {
            detected.description += (detected.description.empty() ? "" : ", ") + std::string(name) +
                                    "=\"" + *value + "\"";
        }
    }

    if (auto kind = KindOfList(currentDesktop, detected.name)) {
        detected.kind = *kind;
    } else if (!currentDesktop.empty()) {
        detected.kind = DesktopKind::Unsupported;  // a desktop we do not know draws its own
        detected.problem = Error(ErrorKind::DesktopNotSupported, {currentDesktop});
    } else if (auto sessionKind = KindOfName(session)) {
        detected.kind = *sessionKind;
        detected.name = session;
    } else if (!text("SWAYSOCK").empty()) {
        detected.kind = DesktopKind::Sway;
    } else if (!display.empty() && wayland.empty() && session.empty()) {
        detected.kind = DesktopKind::PlainX11;
    }
    // Plain X11 only where X itself is reachable.
    if (detected.kind == DesktopKind::PlainX11 && display.empty()) {
        // Catches a window manager named by DESKTOP_SESSION, say "i3", in a session with no
        // DISPLAY.
        detected.kind = DesktopKind::Unsupported;
        detected.problem = Error(ErrorKind::DesktopWithoutDisplay);
    }
    if (detected.kind == DesktopKind::Unsupported && !detected.problem) {
        detected.problem =
            Error(display.empty() && wayland.empty() ? ErrorKind::NoGraphicalSession
                                                     : ErrorKind::DesktopNotRecognised);
    }
    return detected;
}

DetectedDesktop DetectSessionDesktop(const EnvironmentLookup& environment) {
    DetectedDesktop detected = DetectDesktop(environment);
    const std::string currentDesktop = environment("XDG_CURRENT_DESKTOP").value_or("");
    // The compositor is asked only for an unknown desktop on Wayland that LUMORA_DESKTOP did not
    // choose.
    if (detected.kind != DesktopKind::Unsupported ||
        environment("WAYLAND_DISPLAY").value_or("").empty() ||
        !environment("LUMORA_DESKTOP").value_or("").empty()) {
        return detected;
    }
    try {
        if (ReadWaylandSession(environment).layerShell) {
            detected.kind = DesktopKind::Wlroots;
            detected.name = currentDesktop.empty() ? "Wayland" : currentDesktop;
            // The problem set by DetectDesktop no longer applies once a kind is found.
            detected.problem.reset();
        }
    } catch (const Error&) {
        // A compositor that cannot be asked is left as it was detected: unknown.
    }
    return detected;
}

}  // namespace lumora
