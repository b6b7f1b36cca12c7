#pragma once

#include <cstdint>

#include "imaging/RasterBitmap.h"

namespace lumora {

// How a picture's stored rows are to be turned to stand upright: the values of the EXIF
// Orientation tag. Cameras and phones store the sensor's rows as they are and record the turn here.
enum class PictureOrientation : std::uint8_t {
    Upright = 1,
    Mirrored = 2,                 // stored row 0 is the top, column 0 the right side
    Rotated180 = 3,               // row 0 is the bottom, column 0 the right side
    Flipped = 4,                  // row 0 is the bottom, column 0 the left side
    Transposed = 5,               // row 0 is the left side, column 0 the top
    RotatedClockwise = 6,         // row 0 is the right side, column 0 the top
    Transversed = 7,              // row 0 is the right side, column 0 the bottom
    RotatedCounterClockwise = 8,  // row 0 is the left side, column 0 the bottom
};

// The EXIF value 1..8; anything else means no turn.
PictureOrientation OrientationFromExifValue(std::uint32_t value);

// Whether stored rows become upright columns (a turn by 90 degrees, mirrored or not).
bool SwapsSides(PictureOrientation orientation);

// The upright size of a picture stored at `stored`; also, the other way round, the stored size of
// an upright area.
PictureSize UprightSize(PictureSize stored, PictureOrientation orientation);

struct PixelPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const PixelPosition&, const PixelPosition&) = default;
};

// Where the stored pixel (x, y) of a picture stored at `stored` lands in the upright picture.
PixelPosition UprightPosition(std::int32_t x, std::int32_t y, PictureSize stored,
                              PictureOrientation orientation);

// The whole picture turned upright.
RasterBitmap UprightBitmap(RasterBitmap stored, PictureOrientation orientation);

}  // namespace lumora
