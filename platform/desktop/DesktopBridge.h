#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "platform/DesktopValues.h"
#include "platform/Registry.h"
#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/DesktopDetection.h"
#include "platform/desktop/Monitor.h"

namespace lumora {

// What on Windows the desktop itself does with the desktop values: shows the picture "Wallpaper"
// names, placed as "TileWallpaper" and "WallpaperStyle" say, on the running desktop, here on every
// monitor of the session.

// The backend for the detected desktop; nothing for DesktopKind::None. Error naming what was
// detected when it is none we serve.
std::unique_ptr<DesktopBackend> MakeDesktopBackend(const DetectedDesktop& desktop,
                                                   WallpaperServices services);

// The monitors the backend shows the wallpaper on: nothing where the one picture is shown for the
// whole desktop (one monitor; a desktop that shows one picture whatever the monitors; a desktop
// that places the picture itself in a session without an X display, where its monitors cannot be
// read). Error naming what could not be read otherwise.
std::optional<std::vector<Monitor>> MonitorsToShowOn(const DetectedDesktop& desktop,
                                                     const DesktopBackend& backend);

// How long a show waits for the desktop's settings service (DesktopBackend::ServiceName) that is
// not on the session bus yet, as at a logon whose autostart runs before the desktop is up.
// LUMORA_DESKTOP_WAIT, in whole seconds, overrides it (tests).
inline constexpr std::chrono::seconds kDesktopServiceWait{20};

// Reads the values, finds the running desktop and its monitors and shows them: on each monitor
// its own picture made for its size, or the one picture for the whole desktop (false, showing
// nothing, when the desktop is to be left alone or "Wallpaper" is empty). Error naming the file
// when the picture is missing, or the desktop's own reason. A show that fails while the desktop's
// service has no owner on the session bus waits for one (kDesktopServiceWait) and is made once
// more; past the bound, Error DesktopServiceNotRunning naming the desktop and the service. The
// services paint and write pictures for desktops the program paints itself (plain X11, the
// picture spanning GNOME's monitors) and say what each monitor shows. Asked to, the lock screen
// then gets the wallpaper too (ShowOnLockScreen); its failure is reported after the desktop has
// shown.
bool ApplyDesktopValues(const Registry& registry, WallpaperServices services);

}  // namespace lumora
