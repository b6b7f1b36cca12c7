#include "configurator/model/WindowPlacement.h"

#include <algorithm>

namespace lumora {

namespace {

// One axis: the far edge pulled back onto the screen first, then the near edge, which wins.
std::int32_t PlaceAlong(std::int32_t size, std::int32_t preferred, std::int32_t start,
                        std::int32_t end) {
    return std::max(start, std::min(preferred, end - size));
}

}  // namespace

WindowPosition PlaceWindow(PictureSize window, WindowPosition preferred, Rect screen) {
    return {PlaceAlong(window.width, preferred.x, screen.left, screen.right),
            PlaceAlong(window.height, preferred.y, screen.top, screen.bottom)};
}

}  // namespace lumora
