/*
 * Tests ReadBmp and ReadBmpSize on three sets of files: a conformance table made with
 * BmpFileMaker, small files written byte by byte, and files written by ImageMagick's convert. Each
 * file is written into a temporary folder. It must either decode to the expected pixels, with
 * ReadBmpSize reporting the decoded size, or throw Error whose text names the quoted path and then
 * holds a given fragment. Expected pixels come from the builder, from a source picture, or from
 * ImageMagick decoding the same file. Comparisons with ImageMagick run only where convert is
 * found, and the written-file suite is skipped without it.
 */
#include "common/BmpReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/BmpFormat.h"
#include "platform/Error.h"
#include "tests/support/BmpFileMaker.h"
#include "tests/support/ErrorExpectations.h"
#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using test::BmpFileMaker;
using test::kSkippedPixel;

// Blue, green, red of pixel (x, y).
std::vector<int> PixelAt(const RasterBitmap& bitmap, int x, int y) {
    // Each pixel is three bytes, blue first, so pixel x starts at byte 3 * x of its row.
    const std::uint8_t* p = bitmap.Row(y) + 3 * x;
    return {p[0], p[1], p[2]};
}

// Compares two pictures of the same size; channels may differ by `tolerance`. Reports the first
// few differences.
void ExpectSamePixels(const RasterBitmap& ours, const RasterBitmap& expected, int tolerance = 0) {
    // An ASSERT, so a size mismatch stops here before the loops index past the smaller picture.
    ASSERT_EQ(ours.Size(), expected.Size());
    int wrong = 0;
    for (int y = 0; y < ours.Height(); ++y) {
        for (int x = 0; x < ours.Width(); ++x) {
            const auto a = PixelAt(ours, x, y);
            const auto b = PixelAt(expected, x, y);
            for (int c = 0; c < 3; ++c) {
                // wrong counts every differing channel, but only the first five are reported, so a
                // wholly wrong picture still gives a short log; the EXPECT below fails on any
                // count.
                if (std::abs(a[c] - b[c]) > tolerance && wrong++ < 5) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " channel " << c << ": " << a[c]
                                  << " instead of " << b[c];
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// std::system runs the shell's command -v lookup, and exit status 0 means convert is on the search
// path. Each call starts a new shell.
bool HaveImageMagick() {
    return std::system("command -v convert >/dev/null 2>&1") == 0;
}

// The picture as ImageMagick decodes it, for comparison with a decoder that is not ours.
std::optional<RasterBitmap> DecodeWithImageMagick(const fs::path& path) {
    // Asks convert for a binary PPM with 8 bits per channel on standard output and drops its error
    // output; the path goes to the shell in single quotes.
    const std::string command = "convert '" + path.string() + "' -depth 8 ppm:- 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::string ppm;
    char chunk[65536];
    // Reads until fread returns 0, which covers both the end of output and a read error.
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) {
        ppm.append(chunk, n);
    }
    // A nonzero pclose status means convert failed or could not run, so no picture is returned
    // even if some output arrived.
    if (::pclose(pipe) != 0) {
        return std::nullopt;
    }
    // "P6" width height maxval, each followed by one white-space character, then RGB triples.
    std::size_t at = 2;
    // Skips white space and reads decimal digits from at. With no digit it returns 0, which then
    // fails the size check below.
    auto number = [&] {
        while (at < ppm.size() && std::isspace(static_cast<unsigned char>(ppm[at]))) {
            ++at;
        }
        int value = 0;
        while (at < ppm.size() && std::isdigit(static_cast<unsigned char>(ppm[at]))) {
            value = value * 10 + (ppm[at++] - '0');
        }
        return value;
    };
    if (ppm.compare(0, 2, "P6") != 0) {
        return std::nullopt;
    }
    const int width = number();
    const int height = number();
    const int maxValue = number();
    // Exactly one white-space byte follows maxval. It is stepped over by hand because number()
    // would also swallow pixel bytes that happen to be white space.
    ++at;
    // The rest must be exactly width * height * 3 bytes: a 127x64 picture needs 24384.
    if (maxValue != 255 || ppm.size() - at != static_cast<std::size_t>(width) * height * 3) {
        return std::nullopt;
    }
    RasterBitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, at += 3) {
            std::uint8_t* p = bitmap.Row(y) + 3 * x;
            // PPM stores red, green, blue and the bitmap stores blue, green, red, so the triple is
            // reversed.
            p[0] = static_cast<std::uint8_t>(ppm[at + 2]);
            p[1] = static_cast<std::uint8_t>(ppm[at + 1]);
            p[2] = static_cast<std::uint8_t>(ppm[at]);
        }
    }
    return bitmap;
}

// Turns each non-alphanumeric character into '_', so a case name serves as a gtest parameter name
// and as a file name: "pal8 OS/2 core header" becomes "pal8_OS_2_core_header". Names that differ
// only in punctuation map to the same string.
std::string CaseName(std::string name) {
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// `read` fails with an error that names the file in quotes and then says what is wrong.
void ExpectRefusal(const std::function<void()>& read, const fs::path& path,
                   const std::string& fault) {
    // Only Error is caught. Any other exception type leaves this function and fails the test as an
    // unexpected exception.
    try {
        read();
        ADD_FAILURE() << "loaded, but should be refused";
    } catch (const Error& error) {
        const std::string text = error.what();
        const std::string quoted = "\"" + path.string() + "\"";
        // The fault is looked for only after the quoted path, so text inside the path cannot
        // satisfy it; an empty fault always matches.
        const std::size_t at = text.find(quoted);
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_NE(text.find(fault, at + quoted.size()), std::string::npos) << text;
    }
}

// --- Conformance table ---------------------------------------------------------------------------
// Every kind of file a bitmap reader meets, sound, questionable or damaged, made by our own
// builder. Sound files must decode to the builder's pixels (and to ImageMagick's, where it is
// installed); for the others, whether they load is a decision, held here so that it changes only on
// purpose.

constexpr std::int32_t kWidth = 127;  // odd: every bit depth has row padding
constexpr std::int32_t kHeight = 64;

// Builds count colours as 0xRRGGBB, each channel a linear function of i wrapped to a byte.
// Neighbouring entries differ in all three channels, and i = 0 gives 0x1405FF.
std::vector<std::uint32_t> Colours(std::uint32_t count) {
    std::vector<std::uint32_t> colours;
    for (std::uint32_t i = 0; i < count; ++i) {
        colours.push_back((((i * 37 + 20) & 0xFF) << 16) | (((i * 91 + 5) & 0xFF) << 8) |
                          ((255 - i * 53) & 0xFF));
    }
    return colours;
}

// Spreads count greys evenly from black to white: count 4 gives 0x000000, 0x555555, 0xAAAAAA and
// 0xFFFFFF. count must be at least 2, or the division is by zero.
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
    // A count of 0 means the palette's size. A count above the palette's size makes indices past
    // its end, which the one-colour pal1 case and the index-past-the-palette case use.
    count = count == 0 ? static_cast<std::uint32_t>(palette.size()) : count;
    BmpFileMaker file{
        .width = width, .height = height, .bits = bits, .palette = std::move(palette)};
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            // In the left half the index changes every 8 pixels, giving runs. In the right half it
            // steps by 5 per pixel, so neighbours differ unless count divides 5.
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
    // Scales an 8-bit level into the mask's field: the shift is the mask's trailing zero count,
    // and max is the mask shifted down. For 0x07E0 the shift is 5 and max is 63, so level 255
    // becomes 63 << 5. The 64-bit product keeps level * max from overflowing for wide masks. A
    // zero mask gives 0.
    auto field = [](std::uint32_t level, std::uint32_t mask) -> std::uint32_t {
        if (mask == 0) {
            return 0;
        }
        const int shift = std::countr_zero(mask);
        const std::uint32_t max = mask >> shift;
        return (static_cast<std::uint32_t>(std::uint64_t{level} * max / 255) << shift) & mask;
    };
    for (std::int32_t y = 0; y < kHeight; ++y) {
        for (std::int32_t x = 0; x < kWidth; ++x) {
            // These are the same channel formulas as Rgb24. With 8-bit masks, level * 255 / 255 =
            // level, so a 32-bit file holds exactly the rgb24 picture.
            const auto red = static_cast<std::uint32_t>((x ^ y) * 4 & 0xFF);
            const auto green = static_cast<std::uint32_t>(y * 4 & 0xFF);
            const auto blue = static_cast<std::uint32_t>(x * 2 & 0xFF);
            // The masks come in the order red, green, blue, then an optional fourth field filled
            // from x + y.
            std::uint32_t v = field(red, masks[0]) | field(green, masks[1]) | field(blue, masks[2]);
            if (masks.size() > 3) {
                v |= field(static_cast<std::uint32_t>((x + y) & 0xFF), masks[3]);
            }
            // spare marks bits outside every field. Multiplying by the constant scrambles them per
            // pixel, and x + 7 * y + 1 is at least 1, so the spare bits vary across the picture.
            v |= spare & (0x9E3779B9u * static_cast<std::uint32_t>(x + 7 * y + 1));
            file.values.push_back(v);
        }
    }
    // With plain RGB compression the masks only shape the values, and the file itself gets none.
    if (compression != bmp::kCompressionRgb) {
        file.masks = std::move(masks);
    }
    return file;
}

BmpFileMaker Rgb24() {
    BmpFileMaker file{.width = kWidth, .height = kHeight, .bits = 24};
    for (std::int32_t y = 0; y < kHeight; ++y) {
        for (std::int32_t x = 0; x < kWidth; ++x) {
            file.values.push_back(static_cast<std::uint32_t>(((x ^ y) * 4 & 0xFF) << 16 |
                                                             (y * 4 & 0xFF) << 8 | (x * 2 & 0xFF)));
        }
    }
    return file;
}

// Applies change to a copy, so base makers such as pal8 stay as they are for the other cases.
BmpFileMaker Changed(BmpFileMaker file, const std::function<void(BmpFileMaker&)>& change) {
    change(file);
    return file;
}

BmpFileMaker Rle(BmpFileMaker file) {
    // Any depth other than 8 gets RLE4; only 4- and 8-bit makers are passed in here.
    file.compression = file.bits == 8 ? bmp::kCompressionRle8 : bmp::kCompressionRle4;
    return file;
}

// Marks as skipped the pixels where `skip(x, y)` holds.
BmpFileMaker Skipping(BmpFileMaker file, const std::function<bool(int, int)>& skip) {
    // values is row-major, width entries per row, in the decoded picture's row order, which is how
    // the variants test indexes it.
    for (std::int32_t y = 0; y < file.height; ++y) {
        for (std::int32_t x = 0; x < file.width; ++x) {
            if (skip(x, y)) {
                file.values[static_cast<std::size_t>(y) * file.width + x] = kSkippedPixel;
            }
        }
    }
    return file;
}

enum class Verdict {
    Good,     // decodes to the builder's pixels, as ImageMagick decodes it too
    Loads,    // a reader may refuse it; we take it, with the builder's pixels
    Refused,  // fails with an error naming the file and `fault`
};

// One row of the table. fault and sameAs may stay empty.
struct ConformanceCase {
    std::string name;
    Verdict verdict;
    BmpFileMaker file;
    std::string fault{};   // part of the error text, when refused
    std::string sameAs{};  // a good case whose picture this file holds too
};

// Builds the table anew on each call. Both the parameterised suite and the variants test call it,
// so both see the same cases. The base files are built once here and copied into variants with
// Changed.
std::vector<ConformanceCase> ConformanceCases() {
    const auto good = Verdict::Good;
    const auto loads = Verdict::Loads;
    const auto refused = Verdict::Refused;
    // pal8's palette holds 252 colours rather than 256; the full-palette case below covers 256.
    const BmpFileMaker pal1 = Indexed(1, {0x000000, 0xFFFFFF});
    const BmpFileMaker pal4 = Indexed(4, Colours(12));
    const BmpFileMaker pal8 = Indexed(8, Colours(252));
    const BmpFileMaker rgb24 = Rgb24();
    const BmpFileMaker rgb32 = Fields(32, {0xFF0000, 0xFF00, 0xFF}, bmp::kCompressionRgb);
    // pal8's pixels with a 12-byte header and 3-byte palette entries, which is why the case is
    // marked sameAs pal8.
    const BmpFileMaker pal8Os2Core = Changed(pal8, [](BmpFileMaker& f) {
        f.headerBytes = 12;
        f.paletteEntryBytes = 3;
        f.palette.resize(256);  // an OS/2 1.x palette always has 2^bits entries
    });
    // Holes: a strip of each row (deltas), the rest of some rows (end of line), the top rows
    // (an early end of bitmap).
    auto holes = [](int x, int y) { return (x >= 40 && x < 50) || (y % 9 == 4 && x > 100); };
    // Covers the first 20 decoded rows: the top of the picture, stored last in a bottom-up file.
    auto top = [](int, int y) { return y < 20; };
    auto tooLong = [](BmpFileMaker f) {
        f.rleRowOverrun = 3;  // each row's last run or literal goes 3 pixels past the edge
        return f;
    };
    auto os2Core = [&](const std::function<void(BmpFileMaker&)>& change) {
        return Changed(pal8Os2Core, change);
    };
    auto pal8With = [&](const std::function<void(BmpFileMaker&)>& change) {
        return Changed(pal8, change);
    };
    auto pal1With = [&](const std::function<void(BmpFileMaker&)>& change) {
        return Changed(pal1, change);
    };
    // Gives a file the 124-byte header with a colour-space tag and profile bytes; the defaults are
    // colour space 0 and no profile.
    auto v5 = [](BmpFileMaker f, std::uint32_t colourSpace = 0, std::string profile = {}) {
        f.headerBytes = 124;
        f.colourSpace = colourSpace;
        f.profile = std::move(profile);
        return f;
    };
    constexpr std::uint32_t kSrgb = 0x73524742;      // "sRGB"
    constexpr std::uint32_t kEmbedded = 0x4D424544;  // "MBED"
    constexpr std::uint32_t kLinked = 0x4C494E4B;    // "LINK"
    // 3068 bytes of one repeated value as profile data. The cases that use it must still match
    // rgb24, so the profile may not change any pixel.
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
                     // colorsUsed, the image size and both densities are zero. For colorsUsed, 0
                     // stands for a full palette of 2^bits entries.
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
             // Under a 64-byte header the bit-fields code must be refused with the Huffman fault,
             // not read as masks.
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
             // A nonzero reserved field and a file-size field of 26 (the 14-byte file header plus
             // the 12-byte core header) must both be ignored.
             f.reservedField = 0x00100015;
             f.fileSizeField = 26;
         }),
         "", "pal8"},
        {"pal8 OS/2 file size", loads, os2Core([](BmpFileMaker& f) { f.fileSizeField = 26; }), "",
         "pal8"},
        {"pal8 OS/2 short palette", loads, os2Core([](BmpFileMaker& f) { f.palette.resize(252); }),
         "", "pal8"},
        {"pal8 OS/2 2.x 16-byte header", loads, pal8With([](BmpFileMaker& f) {
             // A 16-byte header with a full 256-entry palette.
             f.headerBytes = 16;
             f.palette.resize(256);
         }),
         "", "pal8"},
        {"pal8 OS/2 2.x 40-byte header, file size", loads,
         pal8With([](BmpFileMaker& f) { f.fileSizeField = 54; }), "", "pal8"},
        {"pal8 OS/2 2.x 64-byte header, file size", loads, pal8With([](BmpFileMaker& f) {
             // 78 is 14 + 64: the file header plus the 64-byte header.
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
                     // As with Huffman above, under a 64-byte header the JPEG code must be refused
                     // as RLE24.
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
                     // 64 bits per pixel must be refused. The data holds 127 * 64 * 8 = 65024
                     // bytes, so the refusal cannot come from a short file.
                     f.bits = 64;
                     f.pixelData = std::string(kWidth * kHeight * 8, '\x40');
                 }),
         "число бит на точку: 64"},

        // Damaged files. Some still load: Windows' reader does not need the fields at fault.
        {"bit count 30000", refused, pal1With([](BmpFileMaker& f) {
             // Enough data that the bit count, not the file's length, is what gets refused.
             f.bits = 30000;
             f.pixelData = std::string(1024, '\0');
         }),
         "число бит на точку: 30000"},
        {"image size field wrong", loads,
         pal1With([](BmpFileMaker& f) { f.imageSizeField = 0x7EEEEEEE; }), "", "pal1"},
        {"density huge x", loads, pal1With([](BmpFileMaker& f) {
             // Extreme densities must not change the pixels, which must still match pal1.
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
             // The pixel data is made while the width is still positive, so only the header's
             // width turns negative.
             f.pixelData = f.PixelData();
             f.width = -kWidth;
         }),
         "отрицательная ширина"},
        {"pal8 index past the palette", loads, Indexed(8, Colours(101), 256)},  // black there
        {"really big", refused,
         Changed(rgb24,
                 [](BmpFileMaker& f) {
                     // 3000000 x 2000000 pixels against 24 KB of data: this must be refused by its
                     // size, not by the short data.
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

// gtest prints a parameter through PrintTo when one exists, so failures show the case name instead
// of the maker's bytes.
void PrintTo(const ConformanceCase& c, std::ostream* out) {
    *out << c.name;
}

// Each test gets its own temporary folder in folder_.
class Conformance : public testing::TestWithParam<ConformanceCase> {
protected:
    test::ScopedTempDir folder_;
};

TEST_P(Conformance, FileLoadsOrFailsAsDecided) {
    const ConformanceCase& c = GetParam();
    // The file is named after the case, so error texts and paths in failures point at the case.
    const fs::path path = folder_.Path() / (CaseName(c.name) + ".bmp");
    test::WriteBytes(path, c.file.Bytes());
    // A refused case ends after the error check, and its pixels are never compared.
    if (c.verdict == Verdict::Refused) {
        ExpectRefusal([&] { ReadBmp(path); }, path, c.fault);
        return;
    }
    const RasterBitmap ours = ReadBmp(path);
    // For every loading case, ReadBmpSize must report the decoded picture's size.
    EXPECT_EQ(ReadBmpSize(path), ours.Size());
    // Every loading case, Good or Loads, must match the builder's pixels exactly; only Good cases
    // are also held to ImageMagick's decoding.
    ExpectSamePixels(ours, c.file.Pixels());
    if (c.verdict == Verdict::Good && HaveImageMagick()) {
        // Worked example of the 16-bit tolerance: the 5-bit value 3 gives 3 * 255 / 31 = 24.68,
        // which rounds to 25, while replicating bits gives 3 << 3 | 3 >> 2 = 24.
        const std::optional<RasterBitmap> reference = DecodeWithImageMagick(path);
        ASSERT_TRUE(reference.has_value()) << "convert could not decode " << path;
        // We widen 5- and 6-bit channels by rounding v * 255 / max; ImageMagick replicates bits,
        // which lands one lower or higher at some values. All else must match exactly.
        ExpectSamePixels(ours, *reference, c.file.bits == 16 ? 1 : 0);
    }
}

// CaseName turns the case names into test names, and ConformanceCases runs when the tests are
// registered.
INSTANTIATE_TEST_SUITE_P(Bmp, Conformance, testing::ValuesIn(ConformanceCases()),
                         [](const auto& info) { return CaseName(info.param.name); });

// A variant holds the very picture of a good file in another form (other headers, palettes,
// fields ImageMagick reads otherwise), so it decodes to the same pixels. Run-length files that
// skip pixels leave them black and match elsewhere.
TEST(BmpConformance, VariantsDecodeToTheirGoodFilesPixels) {
    const std::vector<ConformanceCase> cases = ConformanceCases();
    test::ScopedTempDir folder;
    auto decode = [&](const ConformanceCase& c) {
        const fs::path path = folder.Path() / (CaseName(c.name) + ".bmp");
        test::WriteBytes(path, c.file.Bytes());
        return ReadBmp(path);
    };
    int variants = 0;
    for (const ConformanceCase& variant : cases) {
        // Only cases naming a sameAs are checked. The named case must exist and be Good, so a link
        // to a Loads case fails the ASSERT.
        if (variant.sameAs.empty()) {
            continue;
        }
        SCOPED_TRACE(variant.name);
        const auto good = std::find_if(cases.begin(), cases.end(), [&](const auto& c) {
            return c.name == variant.sameAs && c.verdict == Verdict::Good;
        });
        ASSERT_NE(good, cases.end()) << "no good case " << variant.sameAs;
        const RasterBitmap a = decode(variant);
        const RasterBitmap b = decode(*good);
        ASSERT_EQ(a.Size(), b.Size());
        // A skipped pixel is expected black, whatever the good file holds there.
        const std::vector<int> black{0, 0, 0};
        for (int y = 0; y < a.Height(); ++y) {
            for (int x = 0; x < a.Width(); ++x) {
                // The variant's values are indexed with a's width, which the size ASSERT has made
                // equal to b's.
                const bool skip =
                    variant.file.values[static_cast<std::size_t>(y) * a.Width() + x] ==
                    kSkippedPixel;
                ASSERT_EQ(PixelAt(a, x, y), skip ? black : PixelAt(b, x, y)) << x << "," << y;
            }
        }
        ++variants;
    }
    // More than 20 variants must be found, so the table cannot quietly lose its sameAs links; the
    // table names 26.
    EXPECT_GT(variants, 20);
}

// --- Hand-made files
// -------------------------------------------------------------------------------

constexpr std::uint32_t kWhite = 0xFFFFFF;
// These colours are 0xRRGGBB palette entries.
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;

// Expected pixels in blue, green, red order, to compare with PixelAt; U is pure blue.
const std::vector<int> B{0, 0, 0};    // black
const std::vector<int> R{0, 0, 255};  // as blue, green, red
const std::vector<int> G{0, 255, 0};
const std::vector<int> U{255, 0, 0};
const std::vector<int> W{255, 255, 255};

// The bytes of v, low byte first.
std::string Le32(std::uint32_t v) {
    return {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}

// Rows top-down of blue, green, red pixels.
std::vector<std::vector<std::vector<int>>> Rows(const RasterBitmap& bitmap) {
    // Nested vectors let EXPECT_EQ print whole rows on a mismatch.
    std::vector<std::vector<std::vector<int>>> rows(bitmap.Height());
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            rows[y].push_back(PixelAt(bitmap, x, y));
        }
    }
    return rows;
}

class BmpReaderTest : public test::TempPrefixTest {
protected:
    fs::path Write(const std::string& bytes, const char* name = "picture.bmp") {
        const fs::path path = Work() / name;
        test::WriteBytes(path, bytes);
        return path;
    }
};

// Run-length codes, two bytes at a time as written in the file.
std::string Codes(std::initializer_list<int> bytes) {
    // Each value from 0 to 255 is narrowed to char, which keeps the byte.
    std::string out;
    for (int b : bytes) {
        out.push_back(static_cast<char>(b));
    }
    return out;
}

BmpFileMaker Rle8(std::int32_t width, std::int32_t height, std::string codes) {
    // Palette indices 0 to 3 are white, red, green and blue: the W, R, G and U of the expected
    // rows.
    return {.width = width,
            .height = height,
            .bits = 8,
            .compression = bmp::kCompressionRle8,
            .palette = {kWhite, kRed, kGreen, kBlue},
            .pixelData = std::move(codes)};
}

BmpFileMaker Rle4(std::int32_t width, std::int32_t height, std::string codes) {
    // Reuses the RLE8 palette and codes. In RLE4 each colour byte holds two 4-bit indices.
    BmpFileMaker file = Rle8(width, height, std::move(codes));
    file.bits = 4;
    file.compression = bmp::kCompressionRle4;
    return file;
}

TEST_F(BmpReaderTest, DecodesEachStorageExactly) {
    struct Case {
        const char* name;
        BmpFileMaker file;
        std::vector<std::vector<std::vector<int>>> rows;  // top-down
    };
    // Rows are listed top-down, while the data starts at the bottom. Trace of "RLE8 run past the
    // row's end" at width 2: the run of 5 in colour 1 fills the bottom row with red and is
    // clipped. After the end of line, one pixel of colour 2 puts green at the top row's x = 0, and
    // the end of bitmap leaves the rest black.
    const Case cases[] = {
        {"24 bits, last row's padding missing",
         {.width = 1, .height = 2, .pixelData = std::string("\x01\x02\x03\x00\x04\x05\x06", 7)},
         {{{4, 5, 6}}, {{1, 2, 3}}}},
        {"24 bits top-down",
         {.width = 1,
          .height = 2,
          .topDown = true,
          .pixelData = std::string("\x01\x02\x03\x00\x04\x05\x06\x00", 8)},
         {{{1, 2, 3}}, {{4, 5, 6}}}},
        {"8 bits, index past the palette is black",
         {.width = 2,
          .bits = 8,
          .palette = {kWhite, kRed},
          .pixelData = std::string("\x01\x07\0\0", 4)},
         {{R, B}}},
        {"2 bits per pixel",
         {.width = 5,
          .bits = 2,
          .palette = {kWhite, kRed, kGreen, kBlue},
          .pixelData = std::string("\x1B\x40\0\0", 4)},
         {{W, R, G, U, R}}},
        {"OS/2 core header, 3-byte palette",
         {.headerBytes = 12,
          .width = 3,
          .bits = 1,
          .palette = {kWhite, kRed},
          .paletteEntryBytes = 3,
          .pixelData = std::string("\x40\0\0\0", 4)},
         {{W, R, W}}},
        {"RLE8 with delta, literal run and skipped pixels",
         Rle8(4, 2,
              Codes({0, 3, 1, 2, 3, 0,  // bottom row: literal run of 3, padded
                     0, 0,              // end of line
                     0, 2, 1, 0,        // top row: one pixel right
                     2, 1,              // two of colour 1
                     0, 1})),           // end of bitmap: the rest stays black
         {{B, R, R, B}, {R, G, U, B}}},
        {"RLE4 with run and padded literal",
         Rle4(8, 1, Codes({3, 0x12, 0, 5, 0x21, 0x21, 0x20, 0, 0, 1})),
         {{R, G, R, G, R, G, R, G}}},
        // Past a row's end, runs are clipped: the next row starts only at an end of line.
        {"RLE8 run past the row's end",
         Rle8(2, 2, Codes({5, 1, 0, 0, 1, 2, 0, 1})),
         {{G, B}, {R, R}}},
        {"RLE8 literal past the row's end, then a run",
         Rle8(2, 2, Codes({0, 3, 1, 2, 3, 0, 4, 2, 0, 0, 2, 3, 0, 1})),
         {{U, U}, {R, G}}},
        {"RLE4 run and literal past the row's end",
         Rle4(3, 2, Codes({7, 0x12, 0, 0, 0, 5, 0x33, 0x21, 0x10, 0, 0, 1})),
         {{U, U, G}, {R, G, R}}},
        {"RLE8 delta past the right edge drops the rest of the row",
         Rle8(3, 2, Codes({1, 1, 0, 2, 200, 0, 2, 2, 0, 0, 1, 3, 0, 1})),
         {{U, B, B}, {R, B, B}}},
        {"RLE8 delta across rows keeps the column",
         Rle8(3, 3, Codes({0, 2, 1, 1, 1, 2, 0, 1})),
         {{B, B, B}, {B, G, B}, {B, B, B}}},
        {"RLE8 delta past the last row ends the picture",
         Rle8(2, 2, Codes({2, 1, 0, 2, 0, 7, 3, 2})),  // nothing after it is read
         {{B, B}, {R, R}}},
        {"RLE8 rows past the last one need no end of bitmap",
         Rle8(1, 2, Codes({1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 0})),
         {{G}, {R}}},
        {"32-bit fields of 10 bits",
         {.width = 1,
          .bits = 32,
          .compression = bmp::kCompressionBitFields,
          .masks = {0x3FF00000, 0x000FFC00, 0x000003FF},
          .pixelData = Le32((1023u << 20) | (512u << 10) | 1u)},
         {{{0, 128, 255}}}},
        {"16-bit fields without blue",
         {.width = 1,
          .bits = 16,
          .compression = bmp::kCompressionBitFields,
          .masks = {0xFF00, 0x00FF, 0},
          .pixelData = Le32(0x12AB)},
         {{{0, 0xAB, 0x12}}}},
        {"16 bits default to 5-5-5",
         {.width = 1, .bits = 16, .pixelData = Le32((31u << 10) | (16u << 5))},
         {{{0, 132, 255}}}},
    };
    // For "32-bit fields of 10 bits", green 512 gives 512 * 255 / 1023 = 127.6, which is 128, and
    // blue 1 gives 0.25, which is 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = Write(c.file.Bytes());
        const RasterBitmap bitmap = ReadBmp(path);
        // For "16 bits default to 5-5-5", red 31 gives 255 and green 16 gives 16 * 255 / 31 =
        // 131.6, which is 132.
        EXPECT_EQ(Rows(bitmap), c.rows);
        EXPECT_EQ(ReadBmpSize(path), bitmap.Size());
    }
}

TEST_F(BmpReaderTest, DamagedFilesFailWithTheFileAndTheFault) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* fault;  // part of the error text
        bool inHeader;      // ReadBmpSize sees it too
    };
    const std::string fourBytes(4, '\0');
    // 70000 x 70000 pixels against four bytes of data must fail by size.
    BmpFileMaker huge{.width = 70000, .height = 70000, .pixelData = fourBytes};
    // At the default depth, as in the 24-bit case above, two rows of four pixels need 24 bytes,
    // and only 20 are given.
    BmpFileMaker truncated{.width = 4, .height = 2, .pixelData = std::string(20, '\0')};
    // Offset 1000 lies past the end of this small file; offset 20 below lies inside the headers.
    BmpFileMaker pastEnd{.pixelData = fourBytes, .dataOffsetField = 1000};
    BmpFileMaker insideHeader{.pixelData = fourBytes, .dataOffsetField = 20};
    BmpFileMaker zeroHeight{.height = 0, .pixelData = fourBytes};
    // INT32_MIN has no positive counterpart in 32 bits, and it must fail with the same fault as
    // the huge sides.
    BmpFileMaker mostNegativeHeight{.height = INT32_MIN, .pixelData = fourBytes};
    // One run with no end of line and no end of bitmap: the codes run out before the picture is
    // done.
    BmpFileMaker rleWithoutEnd = Rle8(1, 1, Codes({1, 0}));
    // A literal of 4 followed by only two indices.
    BmpFileMaker rleLiteralCut = Rle8(4, 1, Codes({0, 4, 1, 1}));
    // RLE8 codes under a 4-bit depth, which the header alone must refuse.
    BmpFileMaker rle8At4 = Rle8(1, 1, Codes({0, 1}));
    rle8At4.bits = 4;
    BmpFileMaker fields24{.bits = 24,
                          .compression = bmp::kCompressionBitFields,
                          .masks = {1, 2, 4},
                          .pixelData = fourBytes};
    // 100000 palette entries cannot fit in a file this short.
    BmpFileMaker bigPalette{.bits = 8, .colorsUsed = 100000, .pixelData = fourBytes};
    // inHeader is false only for the two RLE cases, whose damage lies in the pixel codes.
    const Case cases[] = {
        {"huge sides in a tiny file", huge.Bytes(), "слишком большой", true},
        {"pixel data cut short", truncated.Bytes(), "обрезан", true},
        {"data offset past the end", pastEnd.Bytes(), "за концом файла", true},
        {"data offset inside the header", insideHeader.Bytes(), "внутрь заголовка", true},
        {"zero height", zeroHeight.Bytes(), "недопустимый размер", true},
        {"most negative height", mostNegativeHeight.Bytes(), "слишком большой", true},
        {"RLE without end mark", rleWithoutEnd.Bytes(), "обрываются", false},
        {"RLE literal cut", rleLiteralCut.Bytes(), "обрываются", false},
        {"bit fields at 24 bits", fields24.Bytes(), "битовые маски", true},
        {"RLE8 at 4 bits", rle8At4.Bytes(), "RLE8", true},
        {"palette larger than the file", bigPalette.Bytes(), "палитра", true},
        {"not a bitmap", "GIF89a" + std::string(40, '\0'), "BM", true},
        {"empty file", "", "короткий", true},
        {"header cut", "BM" + Le32(0) + Le32(0) + Le32(54) + Le32(40) + Le32(1), "заголовка", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = Write(c.bytes, "damaged.bmp");
        ExpectRefusal([&] { ReadBmp(path); }, path, c.fault);
        // When only the pixel codes are damaged, ReadBmpSize must still succeed.
        if (c.inHeader) {
            ExpectRefusal([&] { ReadBmpSize(path); }, path, c.fault);
        } else {
            EXPECT_NO_THROW(ReadBmpSize(path)) << "the header alone is sound";
        }
    }
}

TEST_F(BmpReaderTest, MissingFileOrFolderFailsNamingIt) {
    // A path that does not exist and a folder (the work folder itself) must both fail. ReadBmp's
    // error must name the path, while ReadBmpSize need only throw Error.
    for (const fs::path& path : {Work() / "absent.bmp", Work()}) {
        test::ExpectErrorNaming([&] { ReadBmp(path); }, path.string());
        EXPECT_THROW(ReadBmpSize(path), Error);
    }
}

// --- Files ImageMagick writes ------------------------------------------------------------------
// ImageMagick's run-length writer pads every row to a multiple of four pixels, so at other widths
// each row's last run goes past the edge. It writes bottom-up only and RLE8 only (no RLE4);
// top-down files are its own files with the rows turned over by us.

enum class Expected {
    ImageMagicksPixels,  // as ImageMagick decodes the file (colours were reduced on writing)
    SourcePixels,        // the source picture, as ImageMagick decodes the file too
    OnlySourcePixels,    // ImageMagick misreads its own file (see the case)
    Refused,             // the file cannot be read right by anyone
};

struct WrittenCase {
    const char* name;
    const char* options;  // for convert, before the output
    const char* format;   // BMP2: OS/2 1.x header; BMP3: 40 bytes; BMP: version 4 or 5
    std::int32_t width;
    std::uint16_t bits;         // what the file must hold, so that the case tests what it says
    // The compression code the file must hold. It is 0 for OS/2 1.x headers, which have no
    // compression field to read.
    std::uint32_t compression;  //
    Expected expected;
    bool turnTopDown = false;
};

constexpr auto kAsImageMagick = Expected::ImageMagicksPixels;
constexpr auto kAsSource = Expected::SourcePixels;

// The odd widths leave padding in the rows of every depth below 32 bits. The RLE8 widths 1, 2, 3,
// 5, 8 and 127 leave remainders 1, 2, 3, 1, 0 and 3 modulo 4.
const WrittenCase kWrittenCases[] = {
    {"bmp2 1 bit", "-type bilevel", "BMP2", 13, 1, 0, kAsImageMagick},
    {"bmp2 4 bits", "-colors 16", "BMP2", 13, 4, 0, kAsImageMagick},
    {"bmp2 8 bits", "-type palette", "BMP2", 13, 8, 0, kAsSource},
    {"bmp2 16 bits", "-define bmp:subtype=RGB555", "BMP2", 13, 16, 0, kAsImageMagick},
    {"bmp2 24 bits", "-type truecolor", "BMP2", 13, 24, 0, kAsSource},
    {"bmp3 1 bit", "-type bilevel", "BMP3", 9, 1, 0, kAsImageMagick},
    {"bmp3 4 bits", "-colors 16", "BMP3", 9, 4, 0, kAsImageMagick},
    {"bmp3 8 bits", "-type palette -compress none", "BMP3", 9, 8, 0, kAsSource},
    // Bit fields without the masks, which a 40-byte header must be followed by: ImageMagick reads
    // its own file as black, Windows would take pixels for masks. Refused by name.
    {"bmp3 16 bits", "-define bmp:subtype=RGB565", "BMP3", 9, 16, 3, Expected::Refused},
    {"bmp3 24 bits", "-type truecolor", "BMP3", 9, 24, 0, kAsSource},
    {"bmp3 32 bits", "-type truecoloralpha -define bmp3:alpha=true", "BMP3", 9, 32, 0, kAsSource},
    {"bmp4 1 bit", "-type bilevel -define bmp:format=bmp4", "BMP", 11, 1, 0, kAsImageMagick},
    {"bmp4 4 bits", "-colors 16 -define bmp:format=bmp4", "BMP", 11, 4, 0, kAsImageMagick},
    {"bmp4 8 bits", "-type palette -compress none -define bmp:format=bmp4", "BMP", 11, 8, 0,
     kAsSource},
    {"bmp4 16 bits 565", "-define bmp:subtype=RGB565 -define bmp:format=bmp4", "BMP", 11, 16, 3,
     kAsImageMagick},
    {"bmp4 16 bits 555", "-define bmp:subtype=RGB555 -define bmp:format=bmp4", "BMP", 11, 16, 3,
     kAsImageMagick},
    {"bmp4 24 bits", "-type truecolor -define bmp:format=bmp4", "BMP", 11, 24, 0, kAsSource},
    {"bmp4 32 bits", "-type truecoloralpha -define bmp:format=bmp4", "BMP", 11, 32, 3, kAsSource},
    {"bmp5 8 bits", "-type palette -compress none", "BMP", 15, 8, 0, kAsSource},
    {"bmp5 32 bits", "-type truecoloralpha", "BMP", 15, 32, 3, kAsSource},
    // RLE8 at every width modulo 4. BMP2 has no compression: ImageMagick stores rows.
    {"bmp2 rle8 asked", "-type palette -compress RLE", "BMP2", 13, 8, 0, kAsSource},
    // ImageMagick misreads its own file at these widths: the padding runs, longer than the row,
    // paint the rows above.
    {"bmp3 rle8 width 1", "-type palette -compress RLE", "BMP3", 1, 8, 1,
     Expected::OnlySourcePixels},
    {"bmp3 rle8 width 2", "-type palette -compress RLE", "BMP3", 2, 8, 1,
     Expected::OnlySourcePixels},
    {"bmp3 rle8 width 3", "-type palette -compress RLE", "BMP3", 3, 8, 1, kAsSource},
    {"bmp3 rle8 width 5", "-type palette -compress RLE", "BMP3", 5, 8, 1, kAsSource},
    {"bmp3 rle8 width 8", "-type palette -compress RLE", "BMP3", 8, 8, 1, kAsSource},
    {"bmp3 rle8 width 127", "-type palette -compress RLE", "BMP3", 127, 8, 1, kAsSource},
    {"bmp3 rle8 16 colours", "-colors 16 -compress RLE", "BMP3", 30, 8, 1, kAsImageMagick},
    {"bmp3 rle8 2 colours", "-colors 2 -compress RLE", "BMP3", 31, 8, 1, kAsImageMagick},
    {"bmp4 rle8", "-type palette -compress RLE -define bmp:format=bmp4", "BMP", 61, 8, 1,
     kAsSource},
    {"bmp5 rle8", "-type palette -compress RLE", "BMP", 62, 8, 1, kAsSource},
    {"bmp3 1 bit top-down", "-type bilevel", "BMP3", 13, 1, 0, kAsImageMagick, true},
    {"bmp3 4 bits top-down", "-colors 16", "BMP3", 13, 4, 0, kAsImageMagick, true},
    {"bmp3 8 bits top-down", "-type palette -compress none", "BMP3", 13, 8, 0, kAsSource, true},
    {"bmp3 24 bits top-down", "-type truecolor", "BMP3", 13, 24, 0, kAsSource, true},
    {"bmp3 32 bits top-down", "-type truecoloralpha -define bmp3:alpha=true", "BMP3", 13, 32, 0,
     kAsSource, true},
    {"bmp5 16 bits top-down", "-define bmp:subtype=RGB565", "BMP", 13, 16, 3, kAsImageMagick, true},
};

// Blocks of one colour (runs) beside a stretch where colours change at every pixel (literals), in
// few enough colours that palette files hold them exactly.
RasterBitmap SourcePicture(std::int32_t width, std::int32_t height) {
    // Levels 0 to 5 times 51 give channel values 0, 51, ..., 255. The level changes every 4 pixels
    // on the left and almost every pixel on the right. Blue also depends on y, so there are at
    // most 36 colours, which a palette holds exactly, while -colors 16 or 2 reduces them.
    RasterBitmap bitmap(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const int level = x < width / 2 ? (x / 4 + y) % 6 : (x * 5 + y * 3) % 6;
            std::uint8_t* p = bitmap.Row(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(((level * 2 + y) % 6) * 51);
            p[1] = static_cast<std::uint8_t>((5 - level) * 51);
            p[2] = static_cast<std::uint8_t>(level * 51);
        }
    }
    return bitmap;
}

// P6 header, then red, green, blue for each pixel, taken from the bitmap's blue-first bytes.
std::string Ppm(const RasterBitmap& bitmap) {
    std::string ppm =
        "P6\n" + std::to_string(bitmap.Width()) + " " + std::to_string(bitmap.Height()) + "\n255\n";
    for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
        for (std::int32_t x = 0; x < bitmap.Width(); ++x) {
            const std::uint8_t* p = bitmap.Row(y) + 3 * x;
            ppm += {static_cast<char>(p[2]), static_cast<char>(p[1]), static_cast<char>(p[0])};
        }
    }
    return ppm;
}

// Turns the rows of an uncompressed file with a Windows header over and stores it top-down.
std::string TurnedTopDown(const std::string& bytes) {
    // Offsets are counted from the start of the file: the data offset at 10, then width at 18,
    // height at 22 and bit count at 28 in a 40-byte or longer header. A core header stores 16-bit
    // sizes, so only Windows headers with uncompressed, fixed-stride rows fit.
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::uint32_t dataOffset = bmp::LoadU32(data + 10);
    const auto height = static_cast<std::int32_t>(bmp::LoadU32(data + 22));
    const std::uint64_t stride = bmp::RowStride(bmp::LoadU32(data + 18), bmp::LoadU16(data + 28));
    std::string turned = bytes;
    // Row i of the copy gets row height - 1 - i of the original. Reading from the untouched bytes
    // keeps each replacement from overwriting a row still needed.
    for (std::int32_t row = 0; row < height; ++row) {
        turned.replace(dataOffset + row * stride, stride,
                       bytes.substr(dataOffset + (height - 1 - row) * stride, stride));
    }
    // A negative height marks the rows as stored top-down.
    bmp::StoreU32(reinterpret_cast<std::uint8_t*>(turned.data()) + 22,
                  static_cast<std::uint32_t>(-height));
    return turned;
}

void PrintTo(const WrittenCase& c, std::ostream* out) {
    *out << c.format << ": " << c.options;
}

class WrittenByImageMagick : public testing::TestWithParam<WrittenCase> {
protected:
    test::ScopedTempDir folder_;
};

TEST_P(WrittenByImageMagick, LoadsAsDecided) {
    // Without convert the whole suite is skipped rather than failed.
    if (!HaveImageMagick()) {
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    }
    const WrittenCase& c = GetParam();
    const fs::path sourcePath = folder_.Path() / "source.ppm";
    const fs::path path = folder_.Path() / "written.bmp";
    // The source is always 7 rows high; only the width varies by case.
    const RasterBitmap source = SourcePicture(c.width, 7);
    test::WriteBytes(sourcePath, Ppm(source));
    // convert reads the PPM, applies the case's options and writes the format named before the
    // colon. 2>&1 joins its messages to standard output.
    const std::string command = "convert '" + sourcePath.string() + "' " + c.options + " " +
                                c.format + ":'" + path.string() + "' 2>&1";
    // A nonzero status means convert failed; the command is printed so that it can be run by hand.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::string bytes = test::ReadBytes(path);
    // At least the 14-byte file header and a 40-byte header must be present before fields are read
    // at fixed offsets below.
    ASSERT_GT(bytes.size(), 54u);
    const auto* header = reinterpret_cast<const std::uint8_t*>(bytes.data()) + 14;
    // A core header is told apart by its size field. Its bit count sits at offset 10, after 16-bit
    // width and height, where a Windows header has it at 14. These checks fail the case if convert
    // wrote another kind of file than the case claims to test.
    const bool core = bmp::LoadU32(header) == bmp::kCoreHeaderBytes;
    EXPECT_EQ(bmp::LoadU16(header + (core ? 10 : 14)), c.bits) << "convert wrote other pixels";
    EXPECT_EQ(core ? 0 : bmp::LoadU32(header + 16), c.compression) << "convert wrote other data";
    // The rows are turned after the header checks, which read the original bytes.
    if (c.turnTopDown) {
        test::WriteBytes(path, TurnedTopDown(bytes));
    }

    // Refused cases must fail with the fragment given here; the only one is the 40-byte header
    // with bit fields and no masks.
    if (c.expected == Expected::Refused) {
        ExpectRefusal([&] { ReadBmp(path); }, path, "смещение данных точек");
        return;
    }
    const RasterBitmap ours = ReadBmp(path);
    EXPECT_EQ(ReadBmpSize(path), ours.Size());
    // ImageMagicksPixels cases skip the source comparison because convert reduced the colours on
    // writing.
    if (c.expected != Expected::ImageMagicksPixels) {
        ExpectSamePixels(ours, source);
    }
    // OnlySourcePixels cases skip ImageMagick's decoding, which misreads those files.
    if (c.expected != Expected::OnlySourcePixels) {
        const std::optional<RasterBitmap> reference = DecodeWithImageMagick(path);
        ASSERT_TRUE(reference.has_value()) << "convert could not decode " << path;
        // 5- and 6-bit channels: see FileLoadsOrFailsAsDecided.
        ExpectSamePixels(ours, *reference, c.bits == 16 ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Bmp, WrittenByImageMagick, testing::ValuesIn(kWrittenCases),
                         [](const auto& info) { return CaseName(info.param.name); });

}  // namespace
}  // namespace lumora
