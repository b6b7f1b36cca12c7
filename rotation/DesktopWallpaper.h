#pragma once

#include "platform/Registry.h"

namespace lumora {

// Shows the desktop values (HKCU "\Control Panel\Desktop") on the running desktop, as the
// operating system does after they change: both programs call it after writing them. Returns
// false when "Wallpaper" is empty. With "LockScreen" on, the lock screen gets the picture too.
// Holds the prefix's lock (PrefixLock) while it shows. Error naming the missing file, or the
// desktop and its reason.
bool ApplyDesktopWallpaper(const Registry& registry);

}  // namespace lumora
