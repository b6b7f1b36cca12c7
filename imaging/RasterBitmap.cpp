/*
 * Builds a black 24-bit bitmap once its size has passed the picture size check, and fills clipped
 * rectangles with one colour. A fill writes one row's span pixel by pixel and then block-copies
 * that span into each row below it.
 */
#include "imaging/RasterBitmap.h"

#include <algorithm>
#include <string>

#include "platform/Error.h"

namespace lumora {

RasterBitmap::RasterBitmap(std::int32_t width, std::int32_t height) {
    CheckPictureSize(width, height, ErrorKind::RasterSizeSubject,
                     {std::to_string(width), std::to_string(height)});
    // width_ must be set before RowBytes is called below, since RowBytes reads it.
    width_ = width;
    height_ = height;
    pixels_.assign(RowBytes() * static_cast<std::size_t>(height), 0);
}

void RasterBitmap::Fill(std::int32_t left, std::int32_t top, std::int32_t right,
                        std::int32_t bottom, std::uint8_t blue, std::uint8_t green,
                        std::uint8_t red) {
    left = std::clamp(left, 0, width_);
    right = std::clamp(right, 0, width_);
    top = std::clamp(top, 0, height_);
    bottom = std::clamp(bottom, 0, height_);
    // Clamping can leave nothing to fill: on width 4, left 5 and right 2 become 4 and 2.
    if (left >= right || top >= bottom) {
        return;
    }
    // Fill the first row, then copy it: rows are contiguous bytes.
    std::uint8_t* first = Row(top) + static_cast<std::size_t>(left) * 3;
    const std::size_t spanBytes = static_cast<std::size_t>(right - left) * 3;
    for (std::size_t i = 0; i < spanBytes; i += 3) {
        first[i] = blue;
        first[i + 1] = green;
        first[i + 2] = red;
    }
    for (std::int32_t y = top + 1; y < bottom; ++y) {
        std::copy_n(first, spanBytes, Row(y) + static_cast<std::size_t>(left) * 3);
    }
}

}  // namespace lumora
