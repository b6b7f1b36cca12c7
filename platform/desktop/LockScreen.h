#pragma once

#include <filesystem>

#include "platform/DesktopValues.h"
#include "platform/desktop/DesktopDetection.h"

namespace lumora {

// KDE Plasma's lock screen settings, read by the locker each time the screen locks:
// <user config>/kscreenlockerrc.
std::filesystem::path KdeLockScreenConfigPath();

// Gives the lock screen of the desktop the picture, placed as on the desktop: GNOME's (and its
// relatives') org.gnome.desktop.screensaver, and KDE Plasma's image plugin in kscreenlockerrc.
// The lock screen gets a snapshot of its own (WallpaperSnapshot), which only the next lock screen
// picture removes. Both are read back after they are written. Returns false, touching nothing,
// for a desktop whose lock screen takes no picture of its own. Error LockScreenNotShown naming the
// desktop, with the reason.
bool ShowOnLockScreen(const DetectedDesktop& desktop, const std::filesystem::path& picture,
                      WallpaperPlacement placement);

}  // namespace lumora
