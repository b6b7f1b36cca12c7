#pragma once

#include <string>
#include <vector>

#include "platform/Registry.h"
#include "platform/desktop/DesktopDetection.h"

namespace lumora {

// The desktop's own slideshow, switched off when the rotation was switched on, can be switched on
// again behind its back (by the user, a settings reset, an update) and would undo every picture.
// At a logon with the rotation on, each one found running is switched off once more and
// remembered, so that switching the rotation off gives it back. Returns the entries switched off
// now, for the report: none at the logons after, which find them off. Holds the prefix's lock.
std::vector<std::string> SwitchOffSlideshowsAgain(Registry& registry,
                                                  const DetectedDesktop& desktop);

}  // namespace lumora
