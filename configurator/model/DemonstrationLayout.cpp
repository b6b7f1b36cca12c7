/*
 * Works out where the demonstration window draws a picture for each placement kind, and the size
 * its detail appears at. DetailShown reads that size back from a layout, so it should be given the
 * layout made for the same picture.
 */
#include "configurator/model/DemonstrationLayout.h"

namespace lumora {

namespace {

bool HasArea(PictureSize size) {
    return size.width > 0 && size.height > 0;
}

}  // namespace

DemonstrationLayout LayOutDemonstration(const Placement& placement, PictureSize screen,
                                        PictureSize target, PictureSize picture) {
    // Returning here also keeps a zero width or height out of the tiling divisions below.
    if (!HasArea(picture) || !HasArea(screen)) {
        return {};
    }
    const std::int32_t w = picture.width;
    const std::int32_t h = picture.height;
    switch (placement.GetKind()) {
        case Placement::Kind::Best: {
            // Without a target resolution (a fixed placement was accepted, or the display value
            // was unreadable) the picture is fitted to the screen it is shown on.
            const PictureSize canvas = HasArea(target) ? target : screen;
            return {DemonstrationDrawing::Scaled,
                    BestFitRectangle(canvas.width, canvas.height, picture.width, picture.height)};
        }
        case Placement::Kind::Stretched:
            return {DemonstrationDrawing::Scaled, {0, 0, screen.width, screen.height}};
        case Placement::Kind::Tiled: {
            // One column more than fits: screen 1024 wide, picture 300 gives 1024 / 300 + 1 = 4
            // columns, 1200 wide. A width that divides exactly, 1200 / 300 + 1 = 5, still adds
            // one.
            const std::int32_t columns = screen.width / w + 1;
            const std::int32_t rows = screen.height / h + 1;
            return {DemonstrationDrawing::Tiled, {0, 0, columns * w, rows * h}};
        }
        case Placement::Kind::Centred: {
            // A picture larger than the screen gets a negative corner: screen 800, picture 1000
            // gives left (800 - 1000) / 2 = -100 and right 900.
            const std::int32_t left = (screen.width - w) / 2;
            const std::int32_t top = (screen.height - h) / 2;
            return {DemonstrationDrawing::OwnSize, {left, top, left + w, top + h}};
        }
        case Placement::Kind::Other:
            break;
    }
    return {};
}

PictureSize DetailShown(const DemonstrationLayout& layout, PictureSize picture) {
    switch (layout.drawing) {
        case DemonstrationDrawing::Scaled:
            // Scaled pictures show their detail at the size of the rectangle they fill, not at
            // their own size.
            return {layout.area.right - layout.area.left, layout.area.bottom - layout.area.top};
        case DemonstrationDrawing::OwnSize:
        case DemonstrationDrawing::Tiled:
            return picture;
        case DemonstrationDrawing::BackgroundOnly:
            break;
    }
    return {};
}

}  // namespace lumora
