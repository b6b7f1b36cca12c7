#include "configurator/model/PreviewRectangle.h"

#include <cstdint>

namespace lumora {

namespace {

// ceil(numerator / denominator) for a positive denominator.
std::int32_t CeilDivide(std::int64_t numerator, std::int64_t denominator) {
    std::int64_t quotient = numerator / denominator;
    if (numerator % denominator != 0 && numerator > 0) {
        ++quotient;
    }
    return static_cast<std::int32_t>(quotient);
}

}  // namespace

Rect PreviewRectangle(PictureSize box, PictureSize picture) {
    if (picture.width <= 0 || picture.height <= 0) {
        return {};
    }
    const std::int64_t W = box.width;
    const std::int64_t H = box.height;
    const std::int64_t w = picture.width;
    const std::int64_t h = picture.height;
    if (w * 3 >= h * 4) {
        // t = ceil((H·w - W·h) / 2w)
        const std::int32_t t = CeilDivide(H * w - W * h, 2 * w);
        return {0, t, box.width, box.height - t};
    }
    // m = (W·h - H·w) / 2h; W - m = (W·h + H·w) / 2h
    return {CeilDivide(W * h - H * w, 2 * h), 0, CeilDivide(W * h + H * w, 2 * h), box.height};
}

}  // namespace lumora
