#pragma once

#include <cstdint>
#include <vector>

#include "imaging/BmpWriter.h"
#include "imaging/PictureOrientation.h"

namespace lumora {

// Writes a picture that arrives as stored rows, top-down, into a bitmap being written, turned
// upright, with its upright top-left corner at (left, top). Rows that stay rows (no turn, a mirror,
// half a turn) are written as they arrive. A quarter turn makes each stored row an upright column:
// then a band of rows is held (a few megabytes, never the picture) and written out as row spans.
class UprightPlacement {
public:
    // Large enough that a quarter-turned photograph takes few passes over the file's rows, small
    // beside the picture itself.
    static constexpr std::size_t kBandBytes = std::size_t{4} << 20;

    UprightPlacement(BmpRowWriter& out, PictureSize stored, PictureOrientation orientation,
                     std::int32_t left, std::int32_t top, std::size_t bandBytes = kBandBytes);

    // The next stored row: stored.width * 3 bytes of blue, green, red.
    void PushRow(const std::uint8_t* bgr);

    // Writes the rows still held; after the last row.
    void Finish();

private:
    void WriteBand();

    BmpRowWriter& out_;
    PictureSize stored_;
    PictureOrientation orientation_;
    std::int32_t left_;
    std::int32_t top_;
    std::int32_t pushed_ = 0;
    std::int32_t bandStart_ = 0;
    std::int32_t bandRows_ = 0;
    std::vector<std::uint8_t> band_;  // quarter turns only
    std::vector<std::uint8_t> span_;  // one span, in upright order
};

}  // namespace lumora
