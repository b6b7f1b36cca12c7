/*
 * Writes stored rows into a bitmap being written, turned upright. Rows that stay rows go straight
 * to WriteSpan, reversed through span_ when they run right to left. Under a quarter turn, rows are
 * copied into band_ until bandRows_ are held, and then each stored column of the band is written
 * as one upright row span. PushRow must get the stored rows in order, and Finish must follow the
 * last one so that a partial band is written.
 */
#include "imaging/UprightPlacement.h"

#include <algorithm>
#include <cstring>

namespace lumora {

UprightPlacement::UprightPlacement(BmpRowWriter& out, PictureSize stored,
                                   PictureOrientation orientation, std::int32_t left,
                                   std::int32_t top, std::size_t bandBytes)
    : out_(out), stored_(stored), orientation_(orientation), left_(left), top_(top) {
    const auto rowBytes = static_cast<std::size_t>(stored.width) * 3;
    if (SwapsSides(orientation)) {
        // Rows a band holds: bandBytes over one row's bytes, clamped to 1..height. For example, 4
        // MiB at width 4000 (12000 bytes a row) gives 349 rows. The max with 1 keeps width 0 from
        // dividing by zero.
        bandRows_ = static_cast<std::int32_t>(
            std::clamp<std::size_t>(bandBytes / std::max<std::size_t>(rowBytes, 1), 1,
                                    static_cast<std::size_t>(std::max(stored.height, 1))));
        band_.resize(rowBytes * static_cast<std::size_t>(bandRows_));
        span_.resize(static_cast<std::size_t>(bandRows_) * 3);
    } else if (orientation != PictureOrientation::Upright) {
        span_.resize(rowBytes);
    }
}

void UprightPlacement::PushRow(const std::uint8_t* bgr) {
    const std::int32_t y = pushed_++;
    const auto rowBytes = static_cast<std::size_t>(stored_.width) * 3;
    if (SwapsSides(orientation_)) {
        std::memcpy(band_.data() + static_cast<std::size_t>(y - bandStart_) * rowBytes, bgr,
                    rowBytes);
        if (pushed_ - bandStart_ == bandRows_) {
            WriteBand();
        }
        return;
    }
    // A first pixel that lands away from upright column 0 means the row runs right to left.
    const PixelPosition first = UprightPosition(0, y, stored_, orientation_);
    if (first.x != 0) {  // mirrored: the row runs right to left
        for (std::int32_t x = 0; x < stored_.width; ++x) {
            std::memcpy(span_.data() + static_cast<std::size_t>(stored_.width - 1 - x) * 3,
                        bgr + static_cast<std::size_t>(x) * 3, 3);
        }
        bgr = span_.data();
    }
    out_.WriteSpan(top_ + first.y, left_, bgr, stored_.width);
}

void UprightPlacement::Finish() {
    if (SwapsSides(orientation_) && pushed_ > bandStart_) {
        WriteBand();
    }
}

void UprightPlacement::WriteBand() {
    const std::int32_t rows = pushed_ - bandStart_;
    const auto rowBytes = static_cast<std::size_t>(stored_.width) * 3;
    for (std::int32_t x = 0; x < stored_.width; ++x) {
        // Stored column x of the band is one upright row's span, in one direction or the other.
        const PixelPosition first = UprightPosition(x, bandStart_, stored_, orientation_);
        const PixelPosition last = UprightPosition(x, pushed_ - 1, stored_, orientation_);
        // The band's first and last stored rows give the span's direction in the upright row.
        const bool forward = first.x <= last.x;
        const std::uint8_t* in = band_.data() + static_cast<std::size_t>(x) * 3;
        for (std::int32_t k = 0; k < rows; ++k, in += rowBytes) {
            const std::int32_t at = forward ? k : rows - 1 - k;
            std::memcpy(span_.data() + static_cast<std::size_t>(at) * 3, in, 3);
        }
        // The span starts at the leftmost of its two ends.
        out_.WriteSpan(top_ + first.y, left_ + std::min(first.x, last.x), span_.data(), rows);
    }
    // The next band starts where this one ended and reuses band_ from its start.
    bandStart_ = pushed_;
}

}  // namespace lumora
