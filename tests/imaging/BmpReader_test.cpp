/*
 * Tests ReadBmp and ReadBmpSize three ways: with a parameterised table of generated conformance
 * files, with hand-made files whose bytes are traced one by one, and with files that ImageMagick's
 * convert writes for each header version, bit depth and RLE8 width. Decoded pixels are compared
 * with what the file holds and, where convert is installed, with convert's own decoding, read back
 * as PPM through a pipe. A refused file must raise an Error whose user text names the file in
 * quotes and then the fault. Each loaded file also checks that ReadBmpSize agrees with the full
 * read.
 */
#include "imaging/BmpReader.h"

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

#include "imaging/BmpFormat.h"
#include "messages/UserMessages.h"
#include "platform/Error.h"
#include "tests/support/BmpConformanceCases.h"
#include "tests/support/BmpFileMaker.h"
#include "tests/support/ErrorExpectations.h"
#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using test::BmpFileMaker;
using test::CaseName;
using test::ConformanceCase;
using test::ConformanceCases;
using test::kSkippedPixel;
using test::Verdict;

// Blue, green, red of pixel (x, y).
std::vector<int> PixelAt(const RasterBitmap& bitmap, int x, int y) {
    // RasterBitmap rows hold three bytes a pixel, in blue, green, red order, so pixel x starts at
    // byte 3 * x.
    const std::uint8_t* p = bitmap.Row(y) + 3 * x;
    return {p[0], p[1], p[2]};
}

// Compares two pictures of the same size; channels may differ by `tolerance`. Reports the first
// few differences.
void ExpectSamePixels(const RasterBitmap& ours, const RasterBitmap& expected, int tolerance = 0) {
    ASSERT_EQ(ours.Size(), expected.Size());
    // Counts every channel that differs by more than the tolerance. Because of short-circuiting,
    // `wrong` grows only on a real difference, and only the first five are reported, so a wholly
    // wrong picture does not flood the log.
    int wrong = 0;
    for (int y = 0; y < ours.Height(); ++y) {
        for (int x = 0; x < ours.Width(); ++x) {
            const auto a = PixelAt(ours, x, y);
            const auto b = PixelAt(expected, x, y);
            for (int c = 0; c < 3; ++c) {
                if (std::abs(a[c] - b[c]) > tolerance && wrong++ < 5) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " channel " << c << ": " << a[c]
                                  << " instead of " << b[c];
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

bool HaveImageMagick() {
    // A shell exit status of 0 means convert is on the PATH. Without it, the comparisons against
    // ImageMagick are skipped, or the ImageMagick-written cases are skipped entirely.
    return std::system("command -v convert >/dev/null 2>&1") == 0;
}

// The picture as ImageMagick decodes it, for comparison with a decoder that is not ours.
std::optional<RasterBitmap> DecodeWithImageMagick(const fs::path& path) {
    // The path is wrapped in single quotes for the shell. `-depth 8 ppm:-` makes convert write
    // 8-bit binary PPM to standard output, and its error messages are discarded.
    const std::string command = "convert '" + path.string() + "' -depth 8 ppm:- 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::string ppm;
    char chunk[65536];
    // Reads the pipe until fread returns 0, appending each chunk as it arrives, so a picture of
    // any size is gathered whole before it is parsed.
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) {
        ppm.append(chunk, n);
    }
    // A non-zero close status means convert failed, so whatever partial output it wrote is not
    // trusted.
    if (::pclose(pipe) != 0) {
        return std::nullopt;
    }
    // "P6" width height maxval, each followed by one white-space character, then RGB triples.
    std::size_t at = 2;
    // Skips white space, then reads decimal digits. It returns 0 when no digit follows, which the
    // size check below then rejects.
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
    // Exactly one white-space byte follows maxval. It is skipped here rather than by `number`,
    // because the first pixel byte may itself be a white-space value.
    ++at;
    // Only 8-bit output with exactly width * height * 3 pixel bytes is accepted, so a short or
    // oddly formed stream gives nullopt instead of reading past the end.
    if (maxValue != 255 || ppm.size() - at != static_cast<std::size_t>(width) * height * 3) {
        return std::nullopt;
    }
    RasterBitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, at += 3) {
            std::uint8_t* p = bitmap.Row(y) + 3 * x;
            // PPM stores red, green, blue; RasterBitmap stores blue, green, red, so the triple is
            // reversed.
            p[0] = static_cast<std::uint8_t>(ppm[at + 2]);
            p[1] = static_cast<std::uint8_t>(ppm[at + 1]);
            p[2] = static_cast<std::uint8_t>(ppm[at]);
        }
    }
    return bitmap;
}

// `read` fails with an error that names the file in quotes and then says what is wrong.
void ExpectRefusal(const std::function<void()>& read, const fs::path& path,
                   const std::string& fault) {
    try {
        read();
        ADD_FAILURE() << "loaded, but should be refused";
    } catch (const Error& error) {
        const std::string text = UserText(error);
        const std::string quoted = "\"" + path.string() + "\"";
        // The fault text must come after the quoted path, which checks both that the file is named
        // and the order of the message.
        const std::size_t at = text.find(quoted);
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_NE(text.find(fault, at + quoted.size()), std::string::npos) << text;
    }
}

// --- Conformance table (tests/support/BmpConformanceCases.h) ------------------------------------

class Conformance : public testing::TestWithParam<ConformanceCase> {
protected:
    // Each parameterised run writes its case into its own temporary folder, which is removed when
    // the test ends.
    test::ScopedTempDir folder_;
};

TEST_P(Conformance, FileLoadsOrFailsAsDecided) {
    const ConformanceCase& c = GetParam();
    const fs::path path = folder_.Path() / (CaseName(c.name) + ".bmp");
    test::WriteBytes(path, c.file.Bytes());
    if (c.verdict == Verdict::Refused) {
        // For a refused case, the fault is part of the expected user text, so a file refused for
        // the wrong reason fails too.
        ExpectRefusal([&] { ReadBmp(path); }, path, c.fault);
        return;
    }
    const RasterBitmap ours = ReadBmp(path);
    // The cheap size read must agree with the size of the full decode.
    EXPECT_EQ(ReadBmpSize(path), ours.Size());
    ExpectSamePixels(ours, c.file.Pixels());
    // Only Good cases are checked against ImageMagick. Other loaded cases have pixels defined by
    // the table alone.
    if (c.verdict == Verdict::Good && HaveImageMagick()) {
        const std::optional<RasterBitmap> reference = DecodeWithImageMagick(path);
        ASSERT_TRUE(reference.has_value()) << "convert could not decode " << path;
        // We widen 5- and 6-bit channels by rounding v * 255 / max; ImageMagick replicates bits,
        // which lands one lower or higher at some values. All else must match exactly.
        ExpectSamePixels(ours, *reference, c.file.bits == 16 ? 1 : 0);
    }
}

// The test names come from the case names made safe by CaseName, so a failure names its file.
INSTANTIATE_TEST_SUITE_P(Bmp, Conformance, testing::ValuesIn(ConformanceCases()),
                         [](const auto& info) { return CaseName(info.param.name); });

// A variant holds the very picture of a good file in another form (other headers, palettes,
// fields ImageMagick reads otherwise), so it decodes to the same pixels. Run-length files that
// skip pixels leave them black and match elsewhere.
TEST(BmpConformance, VariantsDecodeToTheirGoodFilesPixels) {
    // Every variant, meaning a case with a non-empty sameAs, is decoded next to the Good case it
    // names, and the two pictures are compared pixel by pixel.
    const std::vector<ConformanceCase> cases = ConformanceCases();
    test::ScopedTempDir folder;
    auto decode = [&](const ConformanceCase& c) {
        const fs::path path = folder.Path() / (CaseName(c.name) + ".bmp");
        test::WriteBytes(path, c.file.Bytes());
        return ReadBmp(path);
    };
    int variants = 0;
    for (const ConformanceCase& variant : cases) {
        if (variant.sameAs.empty()) {
            continue;
        }
        SCOPED_TRACE(variant.name);
        // The named case must exist and be Good. Otherwise the variant would be compared with a
        // picture that is itself unchecked.
        const auto good = std::find_if(cases.begin(), cases.end(), [&](const auto& c) {
            return c.name == variant.sameAs && c.verdict == Verdict::Good;
        });
        ASSERT_NE(good, cases.end()) << "no good case " << variant.sameAs;
        const RasterBitmap a = decode(variant);
        const RasterBitmap b = decode(*good);
        ASSERT_EQ(a.Size(), b.Size());
        const std::vector<int> black{0, 0, 0};
        for (int y = 0; y < a.Height(); ++y) {
            for (int x = 0; x < a.Width(); ++x) {
                // `values` is indexed row by row from the top, matching the decoded raster, so y *
                // width + x finds the pixel the variant's run-length codes skip.
                const bool skip =
                    variant.file.values[static_cast<std::size_t>(y) * a.Width() + x] ==
                    kSkippedPixel;
                ASSERT_EQ(PixelAt(a, x, y), skip ? black : PixelAt(b, x, y)) << x << "," << y;
            }
        }
        ++variants;
    }
    // Guards against a table that has lost its variants, in which case the loop would pass having
    // checked almost nothing.
    EXPECT_GT(variants, 20);
}

// --- Hand-made files
// -------------------------------------------------------------------------------

constexpr std::uint32_t kWhite = 0xFFFFFF;
// Palette entries are written as 0xRRGGBB, so kRed has its high byte set.
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;

// One-letter pixels as PixelAt returns them, in blue, green, red order. U is blue.
const std::vector<int> B{0, 0, 0};    // black
const std::vector<int> R{0, 0, 255};  // as blue, green, red
const std::vector<int> G{0, 255, 0};
const std::vector<int> U{255, 0, 0};
const std::vector<int> W{255, 255, 255};

// Four bytes, least significant first, as BMP stores its 32-bit fields. For example, 0x12AB gives
// AB 12 00 00.
std::string Le32(std::uint32_t v) {
    return {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}

// Rows top-down of blue, green, red pixels.
std::vector<std::vector<std::vector<int>>> Rows(const RasterBitmap& bitmap) {
    // The picture as nested vectors, so that EXPECT_EQ can compare a whole picture with a table
    // and print both when they differ.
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
    // Each call writes into the test's working folder. A second call with the same name replaces
    // the file.
    fs::path Write(const std::string& bytes, const char* name = "picture.bmp") {
        const fs::path path = Work() / name;
        test::WriteBytes(path, bytes);
        return path;
    }
};

// Run-length codes, two bytes at a time as written in the file.
std::string Codes(std::initializer_list<int> bytes) {
    // Each int becomes one byte, so values above 127 such as 200 or 0x33 are kept as their low
    // eight bits.
    std::string out;
    for (int b : bytes) {
        out.push_back(static_cast<char>(b));
    }
    return out;
}

BmpFileMaker Rle8(std::int32_t width, std::int32_t height, std::string codes) {
    // Palette index 0 is white, 1 red, 2 green and 3 blue. Pixels that no code reaches come out
    // black, as the cases below show.
    return {.width = width,
            .height = height,
            .bits = 8,
            .compression = bmp::kCompressionRle8,
            .palette = {kWhite, kRed, kGreen, kBlue},
            .pixelData = std::move(codes)};
}

BmpFileMaker Rle4(std::int32_t width, std::int32_t height, std::string codes) {
    // The same palette and codes as Rle8, but with 4-bit pixels and RLE4 compression, so each run
    // byte holds two alternating palette indices.
    BmpFileMaker file = Rle8(width, height, std::move(codes));
    file.bits = 4;
    file.compression = bmp::kCompressionRle4;
    return file;
}

// Every case is traced from the file's bytes. "2 bits per pixel": 0x1B is 00 01 10 11, giving W R
// G U, and the top bits 01 of 0x40 give the fifth pixel, R. "16 bits default to 5-5-5": red 31
// gives 255, and green 16 gives 16 * 255 / 31 = 131.6, rounded to 132. "32-bit fields of 10 bits":
// 512 * 255 / 1023 = 127.6 gives 128, and 1 gives 0. Run-length files are bottom-up, so their
// first codes paint the last row of `rows`.
TEST_F(BmpReaderTest, DecodesEachStorageExactly) {
    struct Case {
        const char* name;
        BmpFileMaker file;
        std::vector<std::vector<std::vector<int>>> rows;  // top-down
    };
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
    // Each case also checks that ReadBmpSize, which reads only the header, agrees with the decoded
    // picture.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = Write(c.file.Bytes());
        const RasterBitmap bitmap = ReadBmp(path);
        EXPECT_EQ(Rows(bitmap), c.rows);
        EXPECT_EQ(ReadBmpSize(path), bitmap.Size());
    }
}

// The cases marked inHeader must fail in ReadBmpSize as well. The run-length faults lie in the
// pixel stream, which only ReadBmp reads, so there the header alone must still load.
TEST_F(BmpReaderTest, DamagedFilesFailWithTheFileAndTheFault) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* fault;  // part of the error text
        bool inHeader;      // ReadBmpSize sees it too
    };
    const std::string fourBytes(4, '\0');
    // 70000 x 70000 at 24 bits claims far more pixel data than the four bytes that follow, and it
    // must be refused by its size, not allocated.
    BmpFileMaker huge{.width = 70000, .height = 70000, .pixelData = fourBytes};
    BmpFileMaker truncated{.width = 4, .height = 2, .pixelData = std::string(20, '\0')};
    BmpFileMaker pastEnd{.pixelData = fourBytes, .dataOffsetField = 1000};
    BmpFileMaker insideHeader{.pixelData = fourBytes, .dataOffsetField = 20};
    BmpFileMaker zeroHeight{.height = 0, .pixelData = fourBytes};
    // INT32_MIN is the only height whose negation, the top-down form, does not fit in 32 bits.
    BmpFileMaker mostNegativeHeight{.height = INT32_MIN, .pixelData = fourBytes};
    BmpFileMaker rleWithoutEnd = Rle8(1, 1, Codes({1, 0}));
    BmpFileMaker rleLiteralCut = Rle8(4, 1, Codes({0, 4, 1, 1}));
    // RLE8 compression declared with 4 bits per pixel, a pairing the reader refuses by name.
    BmpFileMaker rle8At4 = Rle8(1, 1, Codes({0, 1}));
    rle8At4.bits = 4;
    BmpFileMaker fields24{.bits = 24,
                          .compression = bmp::kCompressionBitFields,
                          .masks = {1, 2, 4},
                          .pixelData = fourBytes};
    // 100000 palette entries cannot fit in a file of a few dozen bytes.
    BmpFileMaker bigPalette{.bits = 8, .colorsUsed = 100000, .pixelData = fourBytes};
    // The last case stops after the info header's size field of 40 and the width, eight of its
    // forty bytes.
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
        if (c.inHeader) {
            ExpectRefusal([&] { ReadBmpSize(path); }, path, c.fault);
        } else {
            EXPECT_NO_THROW(ReadBmpSize(path)) << "the header alone is sound";
        }
    }
}

TEST_F(BmpReaderTest, MissingFileOrFolderFailsNamingIt) {
    // Both a missing file and a folder given as a file must fail. ReadBmp's error must name the
    // path, while ReadBmpSize only has to throw.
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
    std::uint32_t compression;  //
    Expected expected;
    bool turnTopDown = false;
};

constexpr auto kAsImageMagick = Expected::ImageMagicksPixels;
constexpr auto kAsSource = Expected::SourcePixels;

// Every case is written seven rows high, as set in LoadsAsDecided. `bits` and `compression` are
// checked against the header convert writes, before its pixels are judged.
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
    RasterBitmap bitmap(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            // The left half changes level every four pixels, giving runs. In the right half, (x *
            // 5) % 6 steps by 5 mod 6, so the level changes at every pixel. Every channel is one
            // of six values, 0, 51, ..., 255.
            const int level = x < width / 2 ? (x / 4 + y) % 6 : (x * 5 + y * 3) % 6;
            std::uint8_t* p = bitmap.Row(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(((level * 2 + y) % 6) * 51);
            p[1] = static_cast<std::uint8_t>((5 - level) * 51);
            p[2] = static_cast<std::uint8_t>(level * 51);
        }
    }
    return bitmap;
}

std::string Ppm(const RasterBitmap& bitmap) {
    // Binary P6 with maxval 255, its pixels written red, green, blue, the reverse of the raster's
    // order.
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
    // Fields are read at their fixed offsets in the 14-byte file header and the Windows info
    // header: the data offset at 10, width at 18, height at 22 and bits per pixel at 28. A core
    // header places these elsewhere. The height is assumed positive, that is, bottom-up.
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::uint32_t dataOffset = bmp::LoadU32(data + 10);
    const auto height = static_cast<std::int32_t>(bmp::LoadU32(data + 22));
    const std::uint64_t stride = bmp::RowStride(bmp::LoadU32(data + 18), bmp::LoadU16(data + 28));
    std::string turned = bytes;
    for (std::int32_t row = 0; row < height; ++row) {
        // Rows are taken from the untouched `bytes`, so each destination row gets the opposite row
        // of the original, not one already moved.
        turned.replace(dataOffset + row * stride, stride,
                       bytes.substr(dataOffset + (height - 1 - row) * stride, stride));
    }
    // A negative height marks the rows as stored top-down.
    bmp::StoreU32(reinterpret_cast<std::uint8_t*>(turned.data()) + 22,
                  static_cast<std::uint32_t>(-height));
    return turned;
}

// Lets googletest print a case as its format and options when a parameterised test fails.
void PrintTo(const WrittenCase& c, std::ostream* out) {
    *out << c.format << ": " << c.options;
}

class WrittenByImageMagick : public testing::TestWithParam<WrittenCase> {
protected:
    test::ScopedTempDir folder_;
};

TEST_P(WrittenByImageMagick, LoadsAsDecided) {
    if (!HaveImageMagick()) {
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    }
    const WrittenCase& c = GetParam();
    const fs::path sourcePath = folder_.Path() / "source.ppm";
    const fs::path path = folder_.Path() / "written.bmp";
    const RasterBitmap source = SourcePicture(c.width, 7);
    test::WriteBytes(sourcePath, Ppm(source));
    // Paths are single-quoted for the shell. The format prefix before the output path, such as
    // BMP2: or BMP3:, chooses the header convert writes.
    const std::string command = "convert '" + sourcePath.string() + "' " + c.options + " " +
                                c.format + ":'" + path.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::string bytes = test::ReadBytes(path);
    ASSERT_GT(bytes.size(), 54u);
    // The info header starts after the 14-byte file header. Its first field, the header size,
    // tells the 12-byte core header from the others.
    const auto* header = reinterpret_cast<const std::uint8_t*>(bytes.data()) + 14;
    const bool core = bmp::LoadU32(header) == bmp::kCoreHeaderBytes;
    // Bits per pixel sit at 10 in a core header (size, 16-bit width and height, planes) and at 14
    // in the others (32-bit width and height). Core headers have no compression field, so 0 is
    // expected there.
    EXPECT_EQ(bmp::LoadU16(header + (core ? 10 : 14)), c.bits) << "convert wrote other pixels";
    EXPECT_EQ(core ? 0 : bmp::LoadU32(header + 16), c.compression) << "convert wrote other data";
    // The file is turned only after its header has been checked, so the checks read the bottom-up
    // file convert wrote.
    if (c.turnTopDown) {
        test::WriteBytes(path, TurnedTopDown(bytes));
    }

    if (c.expected == Expected::Refused) {
        // This case lacks the masks after a 40-byte header, so the fault text expected is the one
        // about the pixel data offset.
        ExpectRefusal([&] { ReadBmp(path); }, path, "смещение данных точек");
        return;
    }
    const RasterBitmap ours = ReadBmp(path);
    EXPECT_EQ(ReadBmpSize(path), ours.Size());
    // Where convert reduced the colours on writing, the source no longer matches, and only
    // ImageMagick's decoding is compared.
    if (c.expected != Expected::ImageMagicksPixels) {
        ExpectSamePixels(ours, source);
    }
    // OnlySourcePixels cases are never compared with ImageMagick, since its reading of those files
    // is known to differ.
    if (c.expected != Expected::OnlySourcePixels) {
        const std::optional<RasterBitmap> reference = DecodeWithImageMagick(path);
        ASSERT_TRUE(reference.has_value()) << "convert could not decode " << path;
        // 5- and 6-bit channels: see FileLoadsOrFailsAsDecided.
        ExpectSamePixels(ours, *reference, c.bits == 16 ? 1 : 0);
    }
}

// Names come from each case's name, like the conformance table.
INSTANTIATE_TEST_SUITE_P(Bmp, WrittenByImageMagick, testing::ValuesIn(kWrittenCases),
                         [](const auto& info) { return CaseName(info.param.name); });

}  // namespace
}  // namespace lumora
