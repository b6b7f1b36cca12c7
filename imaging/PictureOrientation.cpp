/*
 * Maps EXIF Orientation values to turns and applies them to sizes, single pixel positions and
 * whole bitmaps; UprightBitmap moves each stored pixel to wherever UprightPosition sends it.
 */
#include "imaging/PictureOrientation.h"

#include <cstring>
#include <utility>

namespace lumora {

PictureOrientation OrientationFromExifValue(std::uint32_t value) {
    // Out-of-range values, 0 included, mean no turn rather than an error.
    if (value < 1 || value > 8) {
        return PictureOrientation::Upright;
    }
    return static_cast<PictureOrientation>(value);
}

bool SwapsSides(PictureOrientation orientation) {
    // Values 5 to 8 are exactly the quarter turns, so one comparison is enough.
    return static_cast<int>(orientation) >= 5;
}

PictureSize UprightSize(PictureSize stored, PictureOrientation orientation) {
    if (SwapsSides(orientation)) {
        return {stored.height, stored.width};
    }
    return stored;
}

PixelPosition UprightPosition(std::int32_t x, std::int32_t y, PictureSize stored,
                              PictureOrientation orientation) {
    // Coordinates counted from the far side; in a 4 x 3 stored picture, RotatedClockwise sends (0,
    // 0) to (2, 0), the upright top right.
    const std::int32_t right = stored.width - 1 - x;
    const std::int32_t bottom = stored.height - 1 - y;
    switch (orientation) {
        case PictureOrientation::Upright:
            break;
        case PictureOrientation::Mirrored:
            return {right, y};
        case PictureOrientation::Rotated180:
            return {right, bottom};
        case PictureOrientation::Flipped:
            return {x, bottom};
        case PictureOrientation::Transposed:
            return {y, x};
        case PictureOrientation::RotatedClockwise:
            return {bottom, x};
        case PictureOrientation::Transversed:
            return {bottom, right};
        case PictureOrientation::RotatedCounterClockwise:
            return {y, right};
    }
    // Upright, and any value outside the enum, leave the pixel where it is.
    return {x, y};
}

RasterBitmap UprightBitmap(RasterBitmap stored, PictureOrientation orientation) {
    if (orientation == PictureOrientation::Upright) {
        return stored;
    }
    // A new bitmap is needed because a quarter turn changes the row length; each pixel moves as 3
    // bytes.
    const PictureSize size = UprightSize(stored.Size(), orientation);
    RasterBitmap upright(size.width, size.height);
    for (std::int32_t y = 0; y < stored.Height(); ++y) {
        const std::uint8_t* in = stored.Row(y);
        for (std::int32_t x = 0; x < stored.Width(); ++x, in += 3) {
            const PixelPosition to = UprightPosition(x, y, stored.Size(), orientation);
            std::memcpy(upright.Row(to.y) + static_cast<std::size_t>(to.x) * 3, in, 3);
        }
    }
    return upright;
}

}  // namespace lumora
