#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "imaging/RasterBitmap.h"

namespace lumora::test {

// In `BmpFileMaker::values` of a run-length picture: a pixel the data skips, by a delta, an end of
// line or an early end of bitmap. A reader leaves it black.
inline constexpr std::uint32_t kSkippedPixel = 0xFFFFFFFF;

// Writes Windows and OS/2 bitmap files from parameters, sound or damaged, and knows the pixels a
// reader should show for them. Every field of the headers can be set, so that one builder makes
// each case a reader must take or refuse.
struct BmpFileMaker {
    // 12: OS/2 1.x core header (16-bit sides, 3-byte palette entries); 16..64: OS/2 2.x; 40, 52,
    // 56: Windows info headers; 108: version 4; 124: version 5.
    std::uint32_t headerBytes = 40;
    std::int32_t width = 1;
    std::int32_t height = 1;
    bool topDown = false;  // stored with a negative height
    std::uint16_t planes = 1;
    std::uint16_t bits = 24;
    std::uint32_t compression = 0;
    // Red, green, blue (and alpha) masks: inside 52-, 56-, 108- and 124-byte headers, else right
    // after the header. Bit-field pixels are read through them; none means 5-5-5 or 8-8-8.
    std::vector<std::uint32_t> masks{};
    std::vector<std::uint32_t> palette{};       // 0xRRGGBB
    std::uint32_t paletteEntryBytes = 4;        // 3 in OS/2 1.x files
    std::optional<std::uint32_t> colorsUsed{};  // default: the palette's size
    // The stored value of each pixel, rows top-down: a palette index, 0xRRGGBB at 24 bits, the
    // whole pixel at 16 and 32 bits; kSkippedPixel where run-length data skips it.
    std::vector<std::uint32_t> values{};
    // Stored as given instead of being encoded from `values`: hand-made run-length streams, pixels
    // of kinds the reader refuses.
    std::optional<std::string> pixelData{};
    // Run-length data: each row goes on past its end by this many copies of its last pixel, as
    // writers that pad rows to whole words emit.
    std::uint32_t rleRowOverrun = 0;
    std::uint32_t gapBeforePixels = 0;  // bytes of filler between the tables and the pixels
    std::optional<std::uint32_t> fileSizeField{};
    std::optional<std::uint32_t> imageSizeField{};
    std::optional<std::uint32_t> dataOffsetField{};
    std::uint32_t reservedField = 0;  // OS/2 keeps a hot spot here
    std::int32_t xPixelsPerMetre = 2835;
    std::int32_t yPixelsPerMetre = 2835;
    std::uint32_t colourSpace = 0;  // version 4 and 5 headers: "sRGB", "MBED", "LINK" as a number
    std::string
        profile{};  // version 5: colour profile data or a linked file's name, after the pixels
    std::optional<std::size_t> cutTo{};  // the file ends after this many bytes

    std::string Bytes() const;

    // The picture a reader should show: palette colours (an index without an entry is black),
    // bit fields scaled to 0..255 with alpha left out, skipped pixels black.
    RasterBitmap Pixels() const;

    // The stored pixel data alone: rows (bottom-up unless top-down, each padded to 4 bytes) or
    // run-length codes.
    std::string PixelData() const;
};

}  // namespace lumora::test
