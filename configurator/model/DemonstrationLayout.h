#pragma once

#include "imaging/BestFit.h"
#include "imaging/RasterBitmap.h"
#include "rotation/Placement.h"

namespace lumora {

// How the demonstration draws an entry's picture on the full-screen window.
enum class DemonstrationDrawing {
    BackgroundOnly,  // nothing drawn: only the desktop colour shows
    Scaled,          // scaled into `area`
    OwnSize,         // at its own size, `area` being where it lies (possibly past the edges)
    Tiled,           // repeated from the top-left corner over `area`, a whole number of tiles
};

struct DemonstrationLayout {
    DemonstrationDrawing drawing = DemonstrationDrawing::BackgroundOnly;
    Rect area;
    friend bool operator==(const DemonstrationLayout&, const DemonstrationLayout&) = default;
};

// Lays a w x h picture out on a screen the way its placement lays it on the desktop (the letter is
// compared case-sensitively): "B" the best-fit rectangle of the target resolution from the top-left
// corner (fitted to the screen while the target width or height is 0), "S" the whole screen, "N"
// tiles of SW div w + 1 columns and SH div h + 1 rows, "C" centred with each halving truncated
// toward zero. Any other letter, and a picture without area, shows only the background.
DemonstrationLayout LayOutDemonstration(const Placement& placement, PictureSize screen,
                                        PictureSize target, PictureSize picture);

// How much of the picture's detail the layout shows: the size it is drawn at.
PictureSize DetailShown(const DemonstrationLayout& layout, PictureSize picture);

}  // namespace lumora
