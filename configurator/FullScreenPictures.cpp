#include "configurator/FullScreenPictures.h"

#include <qpa/qplatformscreen.h>
#include <QScreen>
#include <algorithm>
#include <cstring>

#include "configurator/model/ScaledDrawing.h"

namespace lumora {

// From the platform, which counts the screen in native pixels: Qt's own size is rounded to whole
// device-independent pixels, and multiplied back by a fractional scale factor it misses by one.
PictureSize PhysicalSize(const QScreen& screen) {
    const QSize size = screen.handle()->geometry().size();
    return {size.width(), size.height()};
}

FullScreenPicture ScaledPicture(const RasterBitmap& picture, Rect into, PictureSize screen) {
    const QRect visible =
        QRect(QPoint(into.left, into.top), QPoint(into.right - 1, into.bottom - 1))
            .intersected(QRect(0, 0, screen.width, screen.height));
    if (picture.Empty() || visible.isEmpty()) {
        return {};
    }
    QImage image(visible.size(), QImage::Format_BGR888);
    DrawScaled(picture, into, screen,
               [&image, &visible](std::int32_t y, std::int32_t x, const std::uint8_t* bgr,
                                  std::int32_t count) {
                   std::memcpy(image.scanLine(y - visible.top()) + (x - visible.left()) * 3, bgr,
                               static_cast<std::size_t>(count) * 3);
               });
    return {std::move(image), visible.topLeft(), {}};
}

FullScreenPicture DemonstrationPicture(const RasterBitmap& picture, PictureSize size,
                                       const DemonstrationLayout& layout, PictureSize screen) {
    const Rect& area = layout.area;
    switch (layout.drawing) {
        case DemonstrationDrawing::Scaled:
        case DemonstrationDrawing::OwnSize:
            return ScaledPicture(picture, area, screen);
        case DemonstrationDrawing::Tiled: {
            // Only the first tile's part that fits the screen is ever seen of a tile larger than
            // it.
            FullScreenPicture tile = ScaledPicture(
                picture, {0, 0, size.width, size.height},
                {std::min(size.width, screen.width), std::min(size.height, screen.height)});
            tile.tiled = QRect(0, 0, std::min(area.right, screen.width),
                               std::min(area.bottom, screen.height));
            return tile;
        }
        case DemonstrationDrawing::BackgroundOnly:
            break;
    }
    return {};
}

}  // namespace lumora
