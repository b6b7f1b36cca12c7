#include <gtest/gtest.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "imaging/JpegDecoder.h"
#include "imaging/JpegSource.h"
#include "messages/EnglishMessages.h"
#include "messages/RussianMessages.h"
#include "platform/Error.h"
#include "platform/QuotedPath.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

// Smooth colours, so that the comparison measures the decoder and not JPEG's loss on fine detail.
RasterBitmap Gradient(std::int32_t width, std::int32_t height) {
    RasterBitmap bitmap(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint8_t* p = bitmap.Row(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(x * 255 / width);
            p[1] = static_cast<std::uint8_t>(y * 255 / height);
            p[2] = static_cast<std::uint8_t>(200 - x * 100 / width);
        }
    }
    return bitmap;
}

double MeanDifference(const RasterBitmap& a, const RasterBitmap& b) {
    double sum = 0;
    for (std::int32_t y = 0; y < a.Height(); ++y) {
        for (std::size_t i = 0; i < a.RowBytes(); ++i) {
            sum += std::abs(int{a.Row(y)[i]} - int{b.Row(y)[i]});
        }
    }
    return sum / (static_cast<double>(a.RowBytes()) * a.Height());
}

class JpegDecoderTest : public test::TempPrefixTest {};

TEST_F(JpegDecoderTest, BaselineAndProgressiveDecodeCloseToTheSource) {
    const RasterBitmap source = Gradient(67, 45);
    for (const bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        const auto path = Work() / "a.jpg";
        test::WriteTestJpeg(path, source, 95, progressive);
        EXPECT_EQ(ReadJpegSize(path), (PictureSize{67, 45}));
        const RasterBitmap decoded = DecodeJpeg(path);
        ASSERT_EQ(decoded.Size(), source.Size());
        EXPECT_LT(MeanDifference(decoded, source), 3.0);
    }
}

TEST_F(JpegDecoderTest, GreyscaleGivesEqualChannels) {
    const auto path = Work() / "grey.jpg";
    test::WriteTestJpeg(path, test::SolidBitmap(16, 8, 90, 90, 90), 90, false, true);
    const RasterBitmap decoded = DecodeJpeg(path);
    const std::uint8_t* p = decoded.Row(3) + 3 * 5;
    EXPECT_NEAR(p[0], 90, 2);
    EXPECT_EQ(p[0], p[1]);
    EXPECT_EQ(p[1], p[2]);
}

// Every pixel `pixel` (one sample per component), given to libjpeg as `given` and stored as
// `stored`.
void WriteUniformJpeg(const std::filesystem::path& path, std::int32_t width, std::int32_t height,
                      const std::vector<std::uint8_t>& pixel, J_COLOR_SPACE given,
                      J_COLOR_SPACE stored) {
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    ASSERT_NE(file, nullptr);
    jpeg_compress_struct encoder{};
    jpeg_error_mgr errors{};
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    jpeg_stdio_dest(&encoder, file);
    encoder.image_width = static_cast<JDIMENSION>(width);
    encoder.image_height = static_cast<JDIMENSION>(height);
    encoder.input_components = static_cast<int>(pixel.size());
    encoder.in_color_space = given;
    jpeg_set_defaults(&encoder);
    jpeg_set_colorspace(&encoder, stored);
    jpeg_set_quality(&encoder, 95, TRUE);
    jpeg_start_compress(&encoder, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * pixel.size());
    for (std::size_t i = 0; i < row.size(); ++i) {
        row[i] = pixel[i % pixel.size()];
    }
    while (encoder.next_scanline < encoder.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&encoder, rows, 1);
    }
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    std::fclose(file);
}

// libjpeg stores CMYK as given and marks it with an Adobe marker; Adobe's convention, which
// readers assume when the marker is present, is inverted ink (255 = none).
TEST_F(JpegDecoderTest, AdobeCmykBecomesRgb) {
    const auto path = Work() / "cmyk.jpg";
    // Magenta and yellow ink in full, no cyan, no black: red. Inverted: 255, 0, 0, 255.
    WriteUniformJpeg(path, 16, 16, {255, 0, 0, 255}, JCS_CMYK, JCS_YCCK);
    const RasterBitmap decoded = DecodeJpeg(path);
    const std::uint8_t* p = decoded.Row(8) + 3 * 8;
    EXPECT_NEAR(p[0], 0, 3);    // blue
    EXPECT_NEAR(p[1], 0, 3);    // green
    EXPECT_NEAR(p[2], 255, 3);  // red
}

TEST_F(JpegDecoderTest, ReducedScaleDecodesAFraction) {
    const auto path = Work() / "big.jpg";
    test::WriteTestJpeg(path, test::SolidBitmap(200, 120, 30, 60, 90));
    JpegSource source(path);
    EXPECT_EQ(source.ScaledSize(1), (PictureSize{25, 15}));
    EXPECT_EQ(source.ScaledSize(4), (PictureSize{100, 60}));
    source.Start(2);
    ASSERT_EQ(source.OutputSize(), (PictureSize{50, 30}));
    std::vector<std::uint8_t> row(50 * 3);
    for (int y = 0; y < 30; ++y) {
        source.ReadRow(row.data());
    }
    source.Finish();
    EXPECT_NEAR(row[3 * 20 + 2], 90, 3);
}

// A good JPEG's bytes with the frame header (SOF0) changed: its marker, or its sample precision.
std::string WithFrame(std::string jpeg, char marker, char precision) {
    const std::size_t frame = jpeg.find("\xFF\xC0");
    EXPECT_NE(frame, std::string::npos);
    jpeg[frame + 1] = marker;
    jpeg[frame + 4] = precision;
    return jpeg;
}

// The common decoder failures are told in the user's language; libjpeg's English words stay only
// as the detail, the last argument. Other failures keep the general kind.
TEST_F(JpegDecoderTest, FailuresAreToldInTheUsersLanguage) {
    const auto good = Work() / "good.jpg";
    test::WriteTestJpeg(good, test::PatternBitmap(64, 64), 90);
    const std::string bytes = test::ReadBytes(good);
    std::string badTable = bytes;
    badTable.replace(bytes.find("\xFF\xC4"), 4, "\xFF\xC4\x00\x01");  // a table of length 1
    const auto twoChannels = Work() / "two-channels.jpg";
    WriteUniformJpeg(twoChannels, 16, 16, {10, 200}, JCS_UNKNOWN, JCS_UNKNOWN);
    const struct {
        const char* name;
        std::string bytes;
        ErrorKind kind;
    } cases[] = {
        {"text.jpg", "text, not a picture", ErrorKind::JpegNotJpeg},
        {"png.jpg", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR", ErrorKind::JpegNotJpeg},
        {"empty.jpg", "", ErrorKind::JpegCutShort},
        {"in-header.jpg", bytes.substr(0, 40), ErrorKind::JpegCutShort},
        {"half.jpg", bytes.substr(0, bytes.size() / 2), ErrorKind::JpegCutShort},
        {"12-bit.jpg", WithFrame(bytes, '\xC0', 12), ErrorKind::JpegUnsupported},
        {"hierarchical.jpg", WithFrame(bytes, '\xC5', 8), ErrorKind::JpegUnsupported},
        {"two-channels.jpg", test::ReadBytes(twoChannels), ErrorKind::JpegUnsupported},
        {"bad-table.jpg", badTable, ErrorKind::JpegDecodeFailed},
    };
    // Latin letters, but for the format's name and the placeholders' stand-ins.
    const std::regex latin("[A-Za-z]");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = Work() / c.name;
        test::WriteBytes(path, c.bytes);
        try {
            DecodeJpeg(path);
            ADD_FAILURE() << "decoded";
            continue;
        } catch (const Error& error) {
            EXPECT_EQ(ErrorKindName(error.Kind()), ErrorKindName(c.kind));
            ASSERT_EQ(error.Arguments().size(), 2u);
            EXPECT_EQ(error.Arguments()[0], ShownPath(path));
            const std::string detail = error.Arguments()[1];
            EXPECT_FALSE(detail.empty());
            const std::string english = EnglishMessages().Text(error);
            EXPECT_NE(english.find(ShownPath(path)), std::string::npos) << english;
            EXPECT_NE(english.find(detail), std::string::npos) << english;
            if (c.kind == ErrorKind::JpegDecodeFailed) {
                continue;
            }
            // The Russian text without the file's name and the detail holds no English word.
            const std::string russian =
                RussianMessages().Text(Error(error.Kind(), {"\x01", "\x02"}));
            EXPECT_FALSE(
                std::regex_search(std::regex_replace(russian, std::regex("JPEG"), ""), latin))
                << russian;
            EXPECT_NE(RussianMessages().Text(error).find(detail), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace lumora
