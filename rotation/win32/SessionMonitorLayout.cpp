#include "rotation/SessionMonitorLayout.h"

namespace lumora {

// Windows shows the one wallpaper the desktop values name on every monitor itself: the bitmap for
// "Resolution" is the only one made.
std::vector<Monitor> SessionMonitorLayout() {
    return {};
}

}  // namespace lumora
