#pragma once

#include "configurator/FullScreenWindow.h"
#include "configurator/model/DemonstrationLayout.h"
#include "imaging/BestFit.h"
#include "imaging/RasterBitmap.h"

class QScreen;

namespace lumora {

// The screen's size in physical pixels, exact at every scale factor.
PictureSize PhysicalSize(const QScreen& screen);

// The picture scaled into `into` on a screen of this size: only the part on the screen is made.
FullScreenPicture ScaledPicture(const RasterBitmap& picture, Rect into, PictureSize screen);

// The demonstration of a picture of `size`, whose pixels are held in `picture`, laid out on the
// screen. A tiled picture is made once, as the pattern of one fill.
FullScreenPicture DemonstrationPicture(const RasterBitmap& picture, PictureSize size,
                                       const DemonstrationLayout& layout, PictureSize screen);

}  // namespace lumora
