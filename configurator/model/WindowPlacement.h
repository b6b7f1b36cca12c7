#pragma once

#include <cstdint>

#include "imaging/BestFit.h"
#include "imaging/PictureSize.h"

namespace lumora {

struct WindowPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const WindowPosition&, const WindowPosition&) = default;
};

// Where a window of `window` size (its frame included) opens on a screen whose usable area is
// `screen`: at its own place `preferred` while it lies wholly on the screen there; otherwise moved
// the least way that puts it wholly on the screen. On a screen too small for it (a scaled desktop
// makes a small one of a large one), its left or top edge goes to the screen's, so that its
// caption, toolbar and controls at the left and top stay in reach, with the preview as near as it
// can be.
WindowPosition PlaceWindow(PictureSize window, WindowPosition preferred, Rect screen);

}  // namespace lumora
