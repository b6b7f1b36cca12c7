#pragma once

#include "imaging/BestFit.h"
#include "imaging/RasterBitmap.h"

namespace lumora {

// The thumbnail control's size.
inline constexpr PictureSize kThumbnailSize{210, 158};

// Where a w x h picture is drawn scaled in a box (the thumbnail, or the screen for the full-screen
// view), keeping its ratio and centred. The branch is chosen by comparing the picture with 4:3,
// not with the box: on a box of another ratio a picture may overflow two opposite sides, and a
// picture between 210/158 and 4/3 is one pixel wider than the thumbnail. Pictures of 4:3 or wider
// take the full width, with t = ceil((H - W·h/w) / 2) above and below; narrower ones the full
// height, with m = (W - H·w/h) / 2 and the edges ceil(m), ceil(W - m). Exact integer arithmetic, so
// no edge moves where a value falls on a whole number. A picture without area gets an empty
// rectangle.
Rect PreviewRectangle(PictureSize box, PictureSize picture);

}  // namespace lumora
