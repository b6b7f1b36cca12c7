/*
 * Checks that ExifOrientation reads the orientation value from segments built by
 * test::ExifSegment, in both byte orders, and that every malformed, cut or out-of-range segment in
 * the case table falls back to PictureOrientation::Upright instead of failing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/ExifOrientation.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

// Each value 1 to 8 must come back as the enum member with the same integer, whether the segment
// is little-endian or big-endian.
TEST(ExifOrientation, ReadsEveryValueInBothByteOrders) {
    for (const bool bigEndian : {false, true}) {
        for (std::uint16_t value = 1; value <= 8; ++value) {
            SCOPED_TRACE(std::to_string(value) + (bigEndian ? " MM" : " II"));
            EXPECT_EQ(static_cast<int>(ExifOrientation(test::ExifSegment(value, bigEndian))),
                      value);
        }
    }
}

// Whatever is wrong with the segment, the picture is shown as stored and nothing is refused.
TEST(ExifOrientation, AnythingUnknownOrDamagedMeansUpright) {
    const std::vector<std::uint8_t> good = test::ExifSegment(6);
    // A copy of the good segment with one byte replaced, so each case damages a single field and
    // leaves the rest valid.
    const auto with = [&](std::size_t at, std::uint8_t byte) {
        std::vector<std::uint8_t> bytes = good;
        bytes[at] = byte;
        return bytes;
    };
    // Keeps only the good segment's first size bytes; cut(6) leaves nothing after the name.
    const auto cut = [&](std::size_t size) {
        return std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(size));
    };
    // "Exif\0\0" (6), TIFF header (8), entry count (2), then 12-byte entries; Orientation is the
    // third entry: its type at 6+8+2+24+2, its count at +4, its value at +8.
    const std::size_t orientationEntry = 6 + 8 + 2 + 24;
    // Each case's name goes to SCOPED_TRACE, so a failure shows which damaged segment was not read
    // as upright.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"value 0", test::ExifSegment(0)},
        {"value 9", test::ExifSegment(9)},
        {"value 65535", test::ExifSegment(65535, true)},
        {"empty", {}},
        {"name only", cut(6)},
        {"XMP, not EXIF", {'h', 't', 't', 'p', ':', '/', '/', 'n', 's', '.', 0, 0, 0, 0, 0, 0}},
        {"unknown byte order", with(6, 'X')},
        {"wrong TIFF number", with(8, 43)},
        {"directory beyond the end", with(10, 0xF0)},
        {"directory beyond 4 GB", with(13, 0xFF)},
        {"cut inside the directory", cut(orientationEntry + 6)},
        {"entry count too large, entries missing", with(14, 0xFF)},
        {"value count 2", with(orientationEntry + 4, 2)},
        {"ASCII type", with(orientationEntry + 2, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExifOrientation(c.bytes), PictureOrientation::Upright);
    }
}

}  // namespace
}  // namespace lumora
