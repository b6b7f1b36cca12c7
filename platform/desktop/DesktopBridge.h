#pragma once

#include <memory>

#include "platform/DesktopValues.h"
#include "platform/Registry.h"
#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/DesktopDetection.h"

namespace lumora {

// What on Windows the desktop itself does with the desktop values: shows the picture "Wallpaper"
// names, placed as "TileWallpaper" and "WallpaperStyle" say, on the running desktop.

// The backend for the detected desktop; nothing for DesktopKind::None. Error naming what was
// detected when it is none we serve.
std::unique_ptr<DesktopBackend> MakeDesktopBackend(const DetectedDesktop& desktop,
                                                   ScreenPainter painter);

// Shows the values through the backend. Error naming the file when the picture is missing, or the
// desktop's own reason. An empty "Wallpaper" shows nothing and returns false.
bool ShowDesktopValues(const DesktopValues& values, DesktopBackend& backend);

// Reads the values, finds the running desktop and shows them (false, showing nothing, when the
// desktop is to be left alone). The painter decodes pictures for
// desktops the program paints itself (plain X11).
bool ApplyDesktopValues(const Registry& registry, ScreenPainter painter);

}  // namespace lumora
