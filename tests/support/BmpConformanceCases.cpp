/*
 * Builds the table of BMP conformance cases: small helpers describe a picture as a BmpFileMaker
 * (size, bit depth, palette, masks and one value per pixel in row order), and ConformanceCases
 * derives each case from a few shared bases by copying them and changing fields. Every case
 * carries a name, a verdict (Good, Loads or Refused) and its maker; every refused case adds a
 * text, and many cases add the name of another case as a last string. PrintTo and CaseName give a
 * case its printed form and its test-name form.
 */
#include "tests/support/BmpConformanceCases.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <functional>
#include <utility>

#include "imaging/BmpFormat.h"

namespace lumora::test {

namespace {

constexpr std::int32_t kWidth = 127;  // odd: every bit depth has row padding
constexpr std::int32_t kHeight = 64;

// Makes `count` colours in 0xRRGGBB form, each channel stepping by its own stride modulo 256; i =
// 0 gives 0x1405FF and i = 1 gives 0x3960CA. The blue term wraps below zero from i = 5 on, and the
// 0xFF mask turns that into the same value modulo 256.
std::vector<std::uint32_t> Colours(std::uint32_t count) {
    std::vector<std::uint32_t> colours;
    for (std::uint32_t i = 0; i < count; ++i) {
        colours.push_back((((i * 37 + 20) & 0xFF) << 16) | (((i * 91 + 5) & 0xFF) << 8) |
                          ((255 - i * 53) & 0xFF));
    }
    return colours;
}

// Spreads `count` grey levels evenly from black to white by copying one level into all three
// bytes; with count 12, entry 1 is 255 / 11 = 23, so 0x171717, and entry 11 is 0xFFFFFF. `count`
// must be at least 2, since it divides by count - 1.
std::vector<std::uint32_t> Greys(std::uint32_t count) {
    std::vector<std::uint32_t> greys;
    for (std::uint32_t i = 0; i < count; ++i) {
        greys.push_back((i * 255 / (count - 1)) * 0x010101);
    }
    return greys;
}

// Indices below `count`: runs on the left half, a new index at nearly every pixel on the right, so
// that run-length data holds both encoded runs and literal stretches.
BmpFileMaker Indexed(std::uint16_t bits, std::vector<std::uint32_t> palette,
                     std::uint32_t count = 0, std::int32_t width = kWidth,
                     std::int32_t height = kHeight) {
    // A zero count means the palette size; a count larger than the palette, as in the one-colour
    // and past-the-palette cases, makes indices with no palette entry.
    count = count == 0 ? static_cast<std::uint32_t>(palette.size()) : count;
    BmpFileMaker file{
        .width = width, .height = height, .bits = bits, .palette = std::move(palette)};
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            // At width 127 the left half is x < 63, where x / 8 + y repeats each index for 8
            // pixels, while the right half steps by 5 per pixel; the modulo keeps every index
            // below count.
            const auto v = static_cast<std::uint32_t>(x < width / 2 ? x / 8 + y : x * 5 + y * 3);
            file.values.push_back(v % count);
        }
    }
    return file;
}

// Blue from x, green from y, red from x ^ y, scaled into each field; bits outside the masks (alpha,
// or `spare`) get values a reader must ignore.
BmpFileMaker Fields(std::uint16_t bits, std::vector<std::uint32_t> masks,
                    std::uint32_t compression = bmp::kCompressionBitFields,
                    std::uint32_t spare = 0) {
    BmpFileMaker file{.width = kWidth, .height = kHeight, .bits = bits, .compression = compression};
    // Scales an 8-bit level into the width of one mask: for 0x07E0 the shift is 5 and max is 63,
    // so level 255 gives 0x07E0 and level 128 gives 128 * 63 / 255 = 31, i.e. 0x03E0. The product
    // is taken in 64 bits so wide masks cannot overflow it, and the final & keeps the result
    // inside the mask.
    auto field = [](std::uint32_t level, std::uint32_t mask) -> std::uint32_t {
        // A zero mask has no field, and countr_zero would return 32, a shift by the full width.
        if (mask == 0) {
            return 0;
        }
        const int shift = std::countr_zero(mask);
        const std::uint32_t max = mask >> shift;
        return (static_cast<std::uint32_t>(std::uint64_t{level} * max / 255) << shift) & mask;
    };
    for (std::int32_t y = 0; y < kHeight; ++y) {
        for (std::int32_t x = 0; x < kWidth; ++x) {
            // The same levels as Rgb24, so a 32-bit file with 8-bit masks holds the same picture.
            const auto red = static_cast<std::uint32_t>((x ^ y) * 4 & 0xFF);
            const auto green = static_cast<std::uint32_t>(y * 4 & 0xFF);
            const auto blue = static_cast<std::uint32_t>(x * 2 & 0xFF);
            std::uint32_t v = field(red, masks[0]) | field(green, masks[1]) | field(blue, masks[2]);
            if (masks.size() > 3) {
                v |= field(static_cast<std::uint32_t>((x + y) & 0xFF), masks[3]);
            }
            // With spare 0 this adds nothing; otherwise it sets a pattern of spare's bits that
            // changes from pixel to pixel.
            v |= spare & (0x9E3779B9u * static_cast<std::uint32_t>(x + 7 * y + 1));
            file.values.push_back(v);
        }
    }
    // Under kCompressionRgb the masks only choose the default packing used above and are not kept
    // in the description.
    if (compression != bmp::kCompressionRgb) {
        file.masks = std::move(masks);
    }
    return file;
}

BmpFileMaker Rgb24() {
    BmpFileMaker file{.width = kWidth, .height = kHeight, .bits = 24};
    for (std::int32_t y = 0; y < kHeight; ++y) {
        for (std::int32_t x = 0; x < kWidth; ++x) {
            // Red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: the levels Fields uses
            // for its first three masks.
            file.values.push_back(static_cast<std::uint32_t>(((x ^ y) * 4 & 0xFF) << 16 |
                                                             (y * 4 & 0xFF) << 8 | (x * 2 & 0xFF)));
        }
    }
    return file;
}

// Takes the file by value, so the shared bases such as pal8 and pal1 stay unchanged for the cases
// built after.
BmpFileMaker Changed(BmpFileMaker file, const std::function<void(BmpFileMaker&)>& change) {
    change(file);
    return file;
}

BmpFileMaker Rle(BmpFileMaker file) {
    // Any depth other than 8 gets RLE4; only pal4 and pal8 are passed in here.
    file.compression = file.bits == 8 ? bmp::kCompressionRle8 : bmp::kCompressionRle4;
    return file;
}

// Marks as skipped the pixels where `skip(x, y)` holds.
BmpFileMaker Skipping(BmpFileMaker file, const std::function<bool(int, int)>& skip) {
    for (std::int32_t y = 0; y < file.height; ++y) {
        for (std::int32_t x = 0; x < file.width; ++x) {
            if (skip(x, y)) {
                // The index is row-major, y * width + x, computed in size_t; values must already
                // hold width * height entries.
                file.values[static_cast<std::size_t>(y) * file.width + x] = kSkippedPixel;
            }
        }
    }
    return file;
}

}  // namespace

// The shared bases are built once below, and each variant copies one before changing it.
std::vector<ConformanceCase> ConformanceCases() {
    const auto good = Verdict::Good;
    const auto loads = Verdict::Loads;
    const auto refused = Verdict::Refused;
    const BmpFileMaker pal1 = Indexed(1, {0x000000, 0xFFFFFF});
    // pal4 has 12 of 16 possible entries and pal8 252 of 256, so their files carry short palettes.
    const BmpFileMaker pal4 = Indexed(4, Colours(12));
    const BmpFileMaker pal8 = Indexed(8, Colours(252));
    const BmpFileMaker rgb24 = Rgb24();
    // rgb32 is packed with the default 8-bit fields but written uncompressed, so no masks go into
    // the file.
    const BmpFileMaker rgb32 = Fields(32, {0xFF0000, 0xFF00, 0xFF}, bmp::kCompressionRgb);
    // A 12-byte core header with 3-byte palette entries; resize pads the 252 colours with four
    // zero entries.
    const BmpFileMaker pal8Os2Core = Changed(pal8, [](BmpFileMaker& f) {
        f.headerBytes = 12;
        f.paletteEntryBytes = 3;
        f.palette.resize(256);  // an OS/2 1.x palette always has 2^bits entries
    });
    // Holes: a strip of each row (deltas), the rest of some rows (end of line), the top rows
    // (an early end of bitmap).
    auto holes = [](int x, int y) { return (x >= 40 && x < 50) || (y % 9 == 4 && x > 100); };
    auto top = [](int, int y) { return y < 20; };
    auto tooLong = [](BmpFileMaker f) {
        f.rleRowOverrun = 3;  // each row's last run or literal goes 3 pixels past the edge
        return f;
    };
    // os2Core, pal8With and pal1With copy their base and apply a change through Changed.
    auto os2Core = [&](const std::function<void(BmpFileMaker&)>& change) {
        return Changed(pal8Os2Core, change);
    };
    auto pal8With = [&](const std::function<void(BmpFileMaker&)>& change) {
        return Changed(pal8, change);
    };
    auto pal1With = [&](const std::function<void(BmpFileMaker&)>& change) {
        return Changed(pal1, change);
    };
    // A 124-byte header with a colour space and a profile; the defaults are 0 and no profile.
    auto v5 = [](BmpFileMaker f, std::uint32_t colourSpace = 0, std::string profile = {}) {
        f.headerBytes = 124;
        f.colourSpace = colourSpace;
        f.profile = std::move(profile);
        return f;
    };
    constexpr std::uint32_t kSrgb = 0x73524742;      // "sRGB"
    constexpr std::uint32_t kEmbedded = 0x4D424544;  // "MBED"
    constexpr std::uint32_t kLinked = 0x4C494E4B;    // "LINK"
    // Filler bytes for an embedded profile; the small case keeps the first 540 of them.
    const std::string profileData(3068, '\x11');

    return {
        // Sound files.
        {"pal1", good, pal1},
        {"pal1 two colours", good, Indexed(1, {0x4040FF, 0x40FF40})},
        {"pal1 white first", good, Indexed(1, {0xFFFFFF, 0x000000})},
        {"pal4", good, pal4},
        {"pal4 grey", good, Indexed(4, Greys(12))},
        {"pal4 RLE", good, Rle(pal4)},
        {"pal8 full palette, sizes 0", good,
         Changed(Indexed(8, Colours(256)),
                 [](BmpFileMaker& f) {
                     // In BMP a zero colour count stands for 2^bits entries and a zero image size
                     // is allowed for uncompressed data, so with all 256 colours these zeros lose
                     // nothing.
                     f.colorsUsed = 0;
                     f.imageSizeField = 0;
                     f.xPixelsPerMetre = f.yPixelsPerMetre = 0;
                 })},
        {"pal8", good, pal8},
        {"pal8 grey", good, Indexed(8, Greys(252))},
        {"pal8 non-square pixels", good,
         Changed(Indexed(8, Colours(252), 0, kWidth, 32),
                 [](BmpFileMaker& f) { f.yPixelsPerMetre = 1417; })},
        {"pal8 OS/2 core header", good, pal8Os2Core, "", "pal8"},
        {"pal8 RLE", good, Rle(pal8)},
        {"pal8 top-down", good, pal8With([](BmpFileMaker& f) { f.topDown = true; })},
        {"pal8 V4 header", good, pal8With([](BmpFileMaker& f) { f.headerBytes = 108; })},
        {"pal8 V5 header", good, pal8With([](BmpFileMaker& f) { f.headerBytes = 124; })},
        {"pal8 width 124", good, Indexed(8, Colours(252), 0, 124, 61)},
        {"pal8 width 125", good, Indexed(8, Colours(252), 0, 125, 62)},
        {"pal8 width 126", good, Indexed(8, Colours(252), 0, 126, 63)},
        {"rgb16 565", good, Fields(16, {0xF800, 0x07E0, 0x001F})},
        {"rgb16 565 with palette", good,
         Changed(Fields(16, {0xF800, 0x07E0, 0x001F}),
                 [](BmpFileMaker& f) { f.palette = Colours(256); })},
        {"rgb16", good, Fields(16, {0x7C00, 0x03E0, 0x001F}, bmp::kCompressionRgb)},
        {"rgb16 default fields", good, Fields(16, {0x7C00, 0x03E0, 0x001F})},
        {"rgb24", good, rgb24},
        {"rgb24 with palette", good,
         Changed(rgb24, [](BmpFileMaker& f) { f.palette = Colours(256); })},
        {"rgb32", good, rgb32},
        {"rgb32 fields", good, Fields(32, {0xFF000000, 0x00000FF0, 0x00FF0000})},
        {"rgb32 default fields", good, Fields(32, {0xFF0000, 0xFF00, 0xFF})},

        // Files a reader may take or refuse.
        {"pal1 OS/2 Huffman", refused, pal1With([](BmpFileMaker& f) {
             // Under a 64-byte header, the compression number of bit fields at 1 bit per pixel is
             // the OS/2 Huffman case; the 200 pixel bytes are filler.
             f.headerBytes = 64;
             f.compression = bmp::kCompressionBitFields;
             f.pixelData = std::string(200, '\x5A');
         }),
         "Хаффмана"},
        {"pal1 one-colour palette", loads, Indexed(1, {0x3366CC}, 2)},  // index 1 is black
        {"pal2", loads, Indexed(2, Greys(4))},
        {"pal2 colour", loads, Indexed(2, Colours(4))},
        {"pal4 RLE cut", loads, Skipping(Rle(pal4), top), "", "pal4 RLE"},
        {"pal4 RLE skips", loads, Skipping(Rle(pal4), holes), "", "pal4 RLE"},
        {"pal8 gap before pixels", loads,
         pal8With([](BmpFileMaker& f) { f.gapBeforePixels = 100; }), "", "pal8"},
        {"pal8 OS/2 hot spot", loads, os2Core([](BmpFileMaker& f) {
             // The file size field holds only 14 + 12 = 26, the file header and the core header,
             // as 54 = 14 + 40 and 78 = 14 + 64 do for the 40- and 64-byte headers below.
             f.reservedField = 0x00100015;
             f.fileSizeField = 26;
         }),
         "", "pal8"},
        {"pal8 OS/2 file size", loads, os2Core([](BmpFileMaker& f) { f.fileSizeField = 26; }), "",
         "pal8"},
        {"pal8 OS/2 short palette", loads, os2Core([](BmpFileMaker& f) { f.palette.resize(252); }),
         "", "pal8"},
        {"pal8 OS/2 2.x 16-byte header", loads, pal8With([](BmpFileMaker& f) {
             // A 16-byte header gets its palette padded to 256, as the core header base does.
             f.headerBytes = 16;
             f.palette.resize(256);
         }),
         "", "pal8"},
        {"pal8 OS/2 2.x 40-byte header, file size", loads,
         pal8With([](BmpFileMaker& f) { f.fileSizeField = 54; }), "", "pal8"},
        {"pal8 OS/2 2.x 64-byte header, file size", loads, pal8With([](BmpFileMaker& f) {
             f.headerBytes = 64;
             f.fileSizeField = 78;
         }),
         "", "pal8"},
        {"pal8 OS/2 2.x 64-byte header", loads,
         pal8With([](BmpFileMaker& f) { f.headerBytes = 64; }), "", "pal8"},
        {"pal8 oversized palette", loads,  // 300 entries: the first 256 count
         pal8With([](BmpFileMaker& f) { f.palette.resize(300, 0x123456); }), "", "pal8"},
        {"pal8 RLE cut", loads, Skipping(Rle(pal8), top), "", "pal8 RLE"},
        {"pal8 RLE skips", loads, Skipping(Rle(pal8), holes), "", "pal8 RLE"},
        {"rgb16 2-3-1", loads, Fields(16, {0x30, 0x0E, 0x01})},
        {"rgb16 3-10-3", loads, Fields(16, {0x38, 0xFFC0, 0x07})},
        {"rgb16 top bit set", loads,
         Fields(16, {0x7C00, 0x03E0, 0x001F}, bmp::kCompressionRgb, 0x8000)},
        {"rgb24 JPEG inside", refused,
         v5(BmpFileMaker{.width = kWidth,
                         .height = kHeight,
                         .bits = 0,
                         .compression = bmp::kCompressionJpeg,
                         .pixelData = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(200, 'j')}),
         "JPEG"},
        {"rgb24 large palette", loads,
         Changed(rgb24, [](BmpFileMaker& f) { f.palette = Colours(300); }), "", "rgb24"},
        {"rgb24 linked profile", loads, v5(rgb24, kLinked, std::string("C:\\profile.icc") + '\0'),
         "", "rgb24"},
        {"rgb24 PNG inside", refused,
         v5(BmpFileMaker{.width = kWidth,
                         .height = kHeight,
                         .bits = 0,
                         .compression = bmp::kCompressionPng,
                         .pixelData = "\x89PNG\r\n\x1A\n" + std::string(200, 'p')}),
         "PNG"},
        {"rgb24 embedded profile", loads, v5(rgb24, kEmbedded, profileData), "", "rgb24"},
        {"rgb24 embedded small profile", loads, v5(rgb24, kEmbedded, profileData.substr(0, 540)),
         "", "rgb24"},
        {"rgb24 OS/2 RLE24", refused,
         Changed(rgb24,
                 [](BmpFileMaker& f) {
                     // Under a 64-byte header the compression number used for JPEG stands for OS/2
                     // RLE24 on a 24-bit picture; the 300 bytes are filler.
                     f.headerBytes = 64;
                     f.compression = bmp::kCompressionJpeg;
                     f.pixelData = std::string(300, '\x03');
                 }),
         "RLE24"},
        {"rgb32 11-11-10", loads, Fields(32, {0xFFE00000, 0x001FFC00, 0x000003FF})},
        {"rgb32 7-18-7", loads, Fields(32, {0xFE000000, 0x01FFFF80, 0x0000007F})},
        {"rgb32 xbgr", loads, v5(Fields(32, {0xFF000000, 0x00FF0000, 0x0000FF00}), kSrgb)},
        {"rgb32 fake alpha", loads,
         Fields(32, {0xFF0000, 0xFF00, 0xFF}, bmp::kCompressionRgb, 0xFF000000), "", "rgb32"},
        {"rgb32 52-byte header", loads,
         Changed(Fields(32, {0xFF000000, 0xFF00, 0xFF}),
                 [](BmpFileMaker& f) { f.headerBytes = 52; })},
        // Alpha is not read: wallpapers are opaque.
        {"rgba16 1-9-2-4", loads, v5(Fields(16, {0x0800, 0x01FF, 0x0600, 0xF000}))},
        {"rgba16 4444", loads, v5(Fields(16, {0x0F00, 0x00F0, 0x000F, 0xF000}))},
        {"rgba16 5551", loads, v5(Fields(16, {0x7C00, 0x03E0, 0x001F, 0x8000}))},
        {"rgba32", loads, v5(Fields(32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}), kSrgb), "", "rgb32"},
        {"rgba32 10-10-10-2", loads, v5(Fields(32, {0x3FF00000, 0x000FFC00, 0x3FF, 0xC0000000}))},
        {"rgba32 alpha in the middle", loads,
         v5(Fields(32, {0xFF000000, 0x0000FF00, 0x000000FF, 0x00FF0000}))},
        {"rgba32 6-17-5-4", loads, v5(Fields(32, {0x0FC00000, 0x003FFFE0, 0x1F, 0xF0000000}))},
        {"rgba32 8-12-8-4", loads, v5(Fields(32, {0x0000FF00, 0x0FFF0000, 0xFF, 0xF0000000}))},
        {"rgba32 alpha bit fields", loads,
         Fields(32, {0xFF000000, 0xFF00, 0xFF, 0xFF0000}, bmp::kCompressionAlphaBitFields)},
        {"rgba32 56-byte header", loads,
         Changed(Fields(32, {0xFF000000, 0xFF00, 0xFF, 0xFF0000}),
                 [](BmpFileMaker& f) { f.headerBytes = 56; })},
        {"rgba64", refused,
         Changed(rgb24,
                 [](BmpFileMaker& f) {
                     // Eight bytes per pixel across the whole picture, so the data length fits a
                     // 64-bit picture of this size.
                     f.bits = 64;
                     f.pixelData = std::string(kWidth * kHeight * 8, '\x40');
                 }),
         "число бит на точку: 64"},

        // Damaged files. Some still load: Windows' reader does not need the fields at fault.
        {"bit count 30000", refused, pal1With([](BmpFileMaker& f) {
             // Pixel data is set directly to 1024 zero bytes rather than made from the values.
             f.bits = 30000;
             f.pixelData = std::string(1024, '\0');
         }),
         "число бит на точку: 30000"},
        {"image size field wrong", loads,
         pal1With([](BmpFileMaker& f) { f.imageSizeField = 0x7EEEEEEE; }), "", "pal1"},
        {"density huge x", loads, pal1With([](BmpFileMaker& f) {
             // One density is made huge and the other tiny, so their ratio is extreme in each
             // direction.
             f.xPixelsPerMetre = 30000000;
             f.yPixelsPerMetre = 3;
         }),
         "", "pal1"},
        {"density huge y", loads, pal1With([](BmpFileMaker& f) {
             f.xPixelsPerMetre = 3;
             f.yPixelsPerMetre = 30000000;
         }),
         "", "pal1"},
        {"file size field wrong", loads,
         pal1With([](BmpFileMaker& f) { f.fileSizeField = 0x7DDDDDDD; }), "", "pal1"},
        {"header size 66", refused, pal1With([](BmpFileMaker& f) { f.headerBytes = 66; }),
         "размер заголовка: 66"},
        {"palette size huge", refused, pal8With([](BmpFileMaker& f) { f.colorsUsed = 305402420; }),
         "палитра"},
        {"planes 30000", refused, pal1With([](BmpFileMaker& f) { f.planes = 30000; }),
         "плоскостей"},
        // Runs and deltas past the edges are clipped: nothing is drawn outside the picture.
        {"pal8 RLE runs past the edge", loads, tooLong(Rle(pal8)), "", "pal8 RLE"},
        {"pal4 RLE runs past the edge", loads, tooLong(Rle(pal4)), "", "pal4 RLE"},
        {"pal8 RLE skips, runs past the edge", loads, tooLong(Skipping(Rle(pal8), holes))},
        {"pal4 RLE skips, runs past the edge", loads, tooLong(Skipping(Rle(pal4), holes))},
        {"negative width", refused, pal1With([](BmpFileMaker& f) {
             // PixelData is called before the width is negated, so the bytes are those of the
             // sound 127-pixel rows.
             f.pixelData = f.PixelData();
             f.width = -kWidth;
         }),
         "отрицательная ширина"},
        {"pal8 index past the palette", loads, Indexed(8, Colours(101), 256)},  // black there
        {"really big", refused,
         Changed(rgb24,
                 [](BmpFileMaker& f) {
                     // 3000000 by 2000000 is 6 * 10^12 pixels, far beyond the 24576 bytes given.
                     f.width = 3000000;
                     f.height = 2000000;
                     f.pixelData = std::string(24576, '\0');
                 }),
         "слишком большой"},
        {"rgb16 without blue", loads, Fields(16, {0xFF00, 0x00FF, 0})},
        // Windows refuses compressed top-down pictures, and no writer makes them.
        {"RLE top-down", refused, Changed(Rle(pal8), [](BmpFileMaker& f) { f.topDown = true; }),
         "сверху вниз"},
        {"short file", refused, pal1With([](BmpFileMaker& f) { f.cutTo = 273; }), "обрезан"},
    };
}

// GoogleTest finds this overload through the namespace and prints only the name, so failure output
// leaves out the whole file description.
void PrintTo(const ConformanceCase& c, std::ostream* out) {
    *out << c.name;
}

// GoogleTest parameter names may hold only letters, digits and underscores, so every other
// character becomes '_': "pal8 OS/2 core header" gives "pal8_OS_2_core_header". The cast to
// unsigned char keeps isalnum defined for bytes above 127.
std::string CaseName(std::string name) {
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

}  // namespace lumora::test
