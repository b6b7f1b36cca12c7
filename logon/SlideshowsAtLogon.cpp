#include "logon/SlideshowsAtLogon.h"

#include "platform/Files.h"
#include "platform/PrefixLock.h"
#include "platform/desktop/DesktopSlideshow.h"
#include "rotation/Settings.h"

namespace lumora {

std::vector<std::string> SwitchOffSlideshowsAgain(Registry& registry,
                                                  const DetectedDesktop& desktop) {
    // Under the lock, and only while the state file is there: a Disable meanwhile has switched
    // them back on for good.
    const PrefixLock lock;
    if (!FileExists(StateFilePath(ReadWindowsDirectory(registry)))) {
        return {};
    }
    std::vector<std::string> switchedOff = SwitchOffDesktopSlideshows(desktop);
    RememberSwitchedOffSlideshows(registry, switchedOff);
    return switchedOff;
}

}  // namespace lumora
