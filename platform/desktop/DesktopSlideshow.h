#pragma once

#include <string>
#include <vector>

#include "platform/desktop/DesktopDetection.h"

namespace lumora {

// A desktop's own slideshow changes the wallpaper by itself and would undo the rotation's. Enable
// switches off the slideshows of the wallpapers Lumora drives and Disable switches those back on.
// Each slideshow switched off is one entry, a text that names it:
//   "cinnamon"         Cinnamon's org.cinnamon.desktop.background.slideshow slideshow-enabled
//   "xfce:<property>"  an XFCE backdrop's backdrop-cycle-enable, by its xfconf property (every
//                      backdrop, as every monitor that comes back is shown the rotation's picture)
//   "kde:<id>"         a KDE Plasma desktop whose wallpaper plugin was the slideshow
//                      (org.kde.slideshow), by its containment id: switched to the picture plugin
//                      (org.kde.image), and back to the slideshow, with its own settings, by
//                      Disable
// GNOME and MATE play a slideshow of an XML file named as their picture: the picture the rotation
// writes replaces the file's name, and so its slideshow, with nothing to switch off or remember
// (Lumora never puts back a desktop's earlier picture). Every show also sets KDE Plasma's desktops
// to the picture plugin, a desktop added since Enable too; Disable gives the slideshow back only to
// the desktops that had it at Enable.

// Switches off the running desktop's own slideshows and returns their entries: none when none was
// running, when the desktop is left alone (LUMORA_DESKTOP=none) or has none, and none for a
// desktop that cannot be asked (its services missing or failing are no reason to refuse Enable).
std::vector<std::string> SwitchOffDesktopSlideshows(const DetectedDesktop& desktop);

// Switches the entries' slideshows back on, as far as their desktop can be reached; an entry that
// is not one of the above is passed over.
void RestoreDesktopSlideshows(const std::vector<std::string>& entries);

}  // namespace lumora
