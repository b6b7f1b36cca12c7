#include "configurator/QtImage.h"

#include <cstring>

namespace lumora {

QImage ToQImage(const RasterBitmap& bitmap) {
    if (bitmap.Empty()) {
        return {};
    }
    // The bitmap's rows are blue, green, red, as Qt's BGR888 holds them.
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_BGR888);
    for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
        std::memcpy(image.scanLine(y), bitmap.Row(y), bitmap.RowBytes());
    }
    return image;
}

}  // namespace lumora
