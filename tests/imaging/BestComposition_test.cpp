// «Лучший вид» as the rotation step composes it: a bitmap whose header claims a huge picture is
// scaled a band at a time into its rectangle, and what cannot be streamed is refused by name.
#include "imaging/BestComposition.h"
#include "messages/UserMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "imaging/AreaResampler.h"
#include "imaging/BestFit.h"
#include "imaging/BmpReader.h"
#include "imaging/BmpWriter.h"
#include "platform/Error.h"
#include "tests/support/BmpFileMaker.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

class BestCompositionTest : public test::TempPrefixTest {};

// 16000 x 16000 from half a megabyte of run-length codes, bottom-left quarter blue: on a 64 x 48
// canvas the 48 x 48 rectangle from column 8, its bottom-left quarter blue, all else black. A whole
// read would take 768 MB (and 3.5 s); read a band at a time it never holds more than a few rows.
TEST_F(BestCompositionTest, HugeRunLengthBitmapLandsInItsRectangleWithItsQuarters) {
    const fs::path source = Work() / "huge.bmp";
    const fs::path target = Work() / "huge.lumora.bmp";
    test::WriteQuarterBlueRleBitmap(source, 16000);
    ComposeBest(source, PictureType::Bitmap, PictureSize{64, 48}, target);
    const RasterBitmap canvas = ReadBmp(target);
    ASSERT_EQ(canvas.Size(), (PictureSize{64, 48}));
    for (std::int32_t y = 0; y < 48; ++y) {
        for (std::int32_t x = 0; x < 64; ++x) {
            const bool blue = x >= 8 && x < 8 + 24 && y >= 24;
            const std::uint8_t* p = canvas.Row(y) + 3 * x;
            ASSERT_EQ(p[0], blue ? 255 : 0) << x << "," << y;
            ASSERT_EQ(p[1] + p[2], 0) << x << "," << y;
        }
    }
}

// Bottom-up and top-down files of the same picture compose to the same canvas, exactly as the whole
// picture scaled at once would.
TEST_F(BestCompositionTest, RowOrderOfTheFileDoesNotChangeTheCanvas) {
    const RasterBitmap picture = test::PatternBitmap(300, 200);
    test::BmpFileMaker file{.width = 300, .height = 200};
    for (std::int32_t y = 0; y < 200; ++y) {
        for (std::int32_t x = 0; x < 300; ++x) {
            const std::uint8_t* p = picture.Row(y) + 3 * x;
            file.values.push_back(std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0]);
        }
    }
    const PictureSize canvasSize{70, 50};
    const Rect r = BestFitRectangle(canvasSize.width, canvasSize.height, 300, 200);
    RasterBitmap expected(canvasSize.width, canvasSize.height);
    AreaResampler::ResampleBitmap(picture, {r.right - r.left, r.bottom - r.top},
                                  [&](std::int32_t y, const std::uint8_t* bgr) {
                                      std::copy(bgr, bgr + (r.right - r.left) * 3,
                                                expected.Row(r.top + y) + 3 * r.left);
                                  });
    for (const bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        file.topDown = topDown;
        const fs::path source = Work() / "pattern.bmp";
        const fs::path target = Work() / "pattern.out.bmp";
        test::WriteBytes(source, file.Bytes());
        ComposeBest(source, PictureType::Bitmap, canvasSize, target);
        const RasterBitmap composed = ReadBmp(target);
        ASSERT_EQ(composed.Size(), canvasSize);
        for (std::int32_t y = 0; y < canvasSize.height; ++y) {
            ASSERT_TRUE(
                std::equal(composed.Row(y), composed.Row(y) + composed.RowBytes(), expected.Row(y)))
                << "row " << y;
        }
    }
}

// Four quarters of their own colour (blue, green, red): where each lands shows the picture's place
// and turn on each canvas.
constexpr std::uint8_t kQuarterColours[2][2][3] = {{{200, 0, 0}, {0, 200, 0}},
                                                   {{0, 0, 200}, {200, 200, 200}}};

RasterBitmap QuarterPicture(std::int32_t width, std::int32_t height) {
    RasterBitmap picture(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint8_t* colour = kQuarterColours[y * 2 / height][x * 2 / width];
            std::copy(colour, colour + 3, picture.Row(y) + 3 * x);
        }
    }
    return picture;
}

// Several canvases (one per monitor size) from one decode: each holds the picture fitted to its own
// shape, upright, its quarters in place and black around it, as a single composition would.
TEST_F(BestCompositionTest, EveryCanvasHoldsThePictureFittedToItsOwnShape) {
    struct Case {
        const char* name;
        PictureType type;
        std::uint16_t orientation;  // EXIF, JPEG only; 6: stored turned a quarter left
    };
    const Case cases[] = {{"plain.jpg", PictureType::Jpeg, 1},
                          {"turned.jpg", PictureType::Jpeg, 6},
                          {"plain.bmp", PictureType::Bitmap, 1}};
    const RasterBitmap stored = QuarterPicture(64, 48);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path source = Work() / c.name;
        if (c.type == PictureType::Jpeg) {
            test::WriteTestJpeg(source, stored, 95, false, false, test::ExifSegment(c.orientation));
        } else {
            WriteBmp(source, stored);
        }
        const bool turned = c.orientation == 6;
        const PictureSize upright = turned ? PictureSize{48, 64} : PictureSize{64, 48};
        const std::vector<BestCanvasTarget> canvases = {
            {PictureSize{80, 40}, Work() / "wide.bmp"},
            {PictureSize{40, 80}, Work() / "tall.bmp"},
            {std::nullopt, Work() / "own.bmp"},
        };
        ComposeBestOnCanvases(source, c.type, canvases);
        for (const BestCanvasTarget& canvas : canvases) {
            SCOPED_TRACE(canvas.target.filename().string());
            const PictureSize size = canvas.canvas.value_or(upright);
            const RasterBitmap composed = ReadBmp(canvas.target);
            ASSERT_EQ(composed.Size(), size);
            const Rect r = BestFitRectangle(size.width, size.height, upright.width, upright.height);
            for (std::int32_t y = 0; y < size.height; ++y) {
                for (std::int32_t x = 0; x < size.width; ++x) {
                    const std::uint8_t* p = composed.Row(y) + 3 * x;
                    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) {
                        ASSERT_EQ(p[0] + p[1] + p[2], 0) << x << "," << y;
                        continue;
                    }
                    // Quarter centres only: the seams are averaged, and JPEG blurs them more.
                    const std::int32_t qx = (x - r.left) * 4 / (r.right - r.left);
                    const std::int32_t qy = (y - r.top) * 4 / (r.bottom - r.top);
                    if ((qx != 0 && qx != 3) || (qy != 0 && qy != 3)) {
                        continue;
                    }
                    const int ux = qx / 2;
                    const int uy = qy / 2;
                    // Turned upright a quarter right: the stored top-left quarter is upright
                    // top-right.
                    const std::uint8_t* colour =
                        turned ? kQuarterColours[1 - ux][uy] : kQuarterColours[uy][ux];
                    for (int channel = 0; channel < 3; ++channel) {
                        ASSERT_NEAR(p[channel], colour[channel], 24)
                            << x << "," << y << " channel " << channel;
                    }
                }
            }
        }
    }
}

// libjpeg buffers a progressive picture's coefficients whole, at any scale: a header claiming
// 16000 x 16000 would need 768 MB of them. Refused by name before any of it is allocated, and
// nothing is left at the target; a header claiming the same of a baseline picture is not refused
// for its size (it streams), only for the data it lacks.
TEST_F(BestCompositionTest, ProgressiveJpegPastTheMemoryBudgetIsRefusedByName) {
    const fs::path progressive = Work() / "progressive.jpg";
    const fs::path target = Work() / "progressive.bmp";
    test::WriteJpegClaimingSize(progressive, 16000, 16000, true);
    try {
        ComposeBest(progressive, PictureType::Jpeg, PictureSize{64, 48}, target);
        ADD_FAILURE() << "composed";
    } catch (const Error& error) {
        const std::string text = UserText(error);
        EXPECT_NE(text.find("\"" + progressive.string() + "\""), std::string::npos) << text;
        EXPECT_NE(text.find("памяти"), std::string::npos) << text;
    }
    EXPECT_FALSE(fs::exists(target));

    const fs::path baseline = Work() / "baseline.jpg";
    test::WriteJpegClaimingSize(baseline, 16000, 16000, false);
    try {
        ComposeBest(baseline, PictureType::Jpeg, PictureSize{64, 48}, target);
        ADD_FAILURE() << "composed";
    } catch (const Error& error) {
        EXPECT_EQ(UserText(error).find("памяти"), std::string::npos) << UserText(error);
    }
}

}  // namespace
}  // namespace lumora
