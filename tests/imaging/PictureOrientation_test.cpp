#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "imaging/BmpReader.h"
#include "imaging/JpegDecoder.h"
#include "imaging/PictureFileSize.h"
#include "rotation/PicturePreparation.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

enum Colour { Red, Green, Blue, White };

struct Bgr {
    std::uint8_t b, g, r;
};
constexpr Bgr kColours[] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 255}};

// Stored 128 x 64, each quarter one flat colour: red, green above; blue, white below. Flat blocks
// aligned to JPEG's 16-pixel units keep their colours through the encoder.
RasterBitmap FourCorners() {
    RasterBitmap bitmap(128, 64);
    const auto fill = [&](int left, int top, Colour c) {
        bitmap.Fill(left, top, left + 64, top + 32, kColours[c].b, kColours[c].g, kColours[c].r);
    };
    fill(0, 0, Red);
    fill(64, 0, Green);
    fill(0, 32, Blue);
    fill(64, 32, White);
    return bitmap;
}

// Each EXIF value and the colours seen at the upright picture's corners: top left, top right,
// bottom left, bottom right.
const struct {
    std::uint16_t exif;
    bool sidesSwap;
    Colour corners[4];
} kOrientations[] = {
    {1, false, {Red, Green, Blue, White}}, {2, false, {Green, Red, White, Blue}},
    {3, false, {White, Blue, Green, Red}}, {4, false, {Blue, White, Red, Green}},
    {5, true, {Red, Blue, Green, White}},  {6, true, {Blue, Red, White, Green}},
    {7, true, {White, Green, Blue, Red}},  {8, true, {Green, White, Red, Blue}},
    {0, false, {Red, Green, Blue, White}}, {9, false, {Red, Green, Blue, White}},
};

// The corners of the area (left, top, width, height), each looked at 3 pixels inside.
void ExpectCorners(const RasterBitmap& picture, int left, int top, int width, int height,
                   const Colour (&corners)[4]) {
    const int xs[2] = {left + 3, left + width - 4};
    const int ys[2] = {top + 3, top + height - 4};
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t* p = picture.Row(ys[i / 2]) + 3 * xs[i % 2];
        const Bgr want = kColours[corners[i]];
        const bool near = std::abs(p[0] - want.b) < 12 && std::abs(p[1] - want.g) < 12 &&
                          std::abs(p[2] - want.r) < 12;
        EXPECT_TRUE(near) << "corner " << i << " at " << xs[i % 2] << "," << ys[i / 2] << ": "
                          << int{p[2]} << "," << int{p[1]} << "," << int{p[0]} << " (r,g,b)";
    }
}

class PictureOrientationTest : public test::TempPrefixTest {};

// Wherever a JPEG's size or pixels are used, the picture stands upright: the size read when an
// entry is added, the whole decode, the full-size wallpaper ("C") and «Лучший вид» ("B", on a
// 48 x 48 canvas: scaled down from a reduced decode, then turned). Unknown values mean no turn.
TEST_F(PictureOrientationTest, EveryUseOfAJpegSeesItUpright) {
    const RasterBitmap stored = FourCorners();
    for (const auto& o : kOrientations) {
        SCOPED_TRACE("EXIF orientation " + std::to_string(o.exif));
        const auto path = Work() / "photo.jpg";
        test::WriteTestJpeg(path, stored, 100, false, false, test::ExifSegment(o.exif));
        const PictureSize upright = o.sidesSwap ? PictureSize{64, 128} : PictureSize{128, 64};

        EXPECT_EQ(ReadPictureSize(path), upright);

        const RasterBitmap decoded = DecodeJpeg(path);
        ASSERT_EQ(decoded.Size(), upright);
        ExpectCorners(decoded, 0, 0, upright.width, upright.height, o.corners);

        const PreparedPicture full =
            PreparePicture(path.string(), Placement("C"), std::nullopt, Work() / "bitmaps");
        const RasterBitmap wallpaper = ReadBmp(full.bitmapPath);
        ASSERT_EQ(wallpaper.Size(), upright);
        ExpectCorners(wallpaper, 0, 0, upright.width, upright.height, o.corners);
        std::filesystem::remove(full.bitmapPath);

        const PreparedPicture best =
            PreparePicture(path.string(), Placement("B"), PictureSize{48, 48}, Work() / "bitmaps");
        const RasterBitmap canvas = ReadBmp(best.bitmapPath);
        ASSERT_EQ(canvas.Size(), (PictureSize{48, 48}));
        if (o.sidesSwap) {
            ExpectCorners(canvas, 12, 0, 24, 48, o.corners);
        } else {
            ExpectCorners(canvas, 0, 12, 48, 24, o.corners);
        }
        const std::uint8_t* corner = canvas.Row(0);
        EXPECT_EQ(corner[0] + corner[1] + corner[2], 0) << "the bands stay black";
        std::filesystem::remove(best.bitmapPath);
    }
}

// Cameras put a thumbnail and maker notes after the first directory: tens of kilobytes that the
// header read skips.
TEST_F(PictureOrientationTest, ALongExifSegmentIsReadByItsStart) {
    std::vector<std::uint8_t> segment = test::ExifSegment(6);
    segment.resize(segment.size() + 40000, 0x5A);
    const auto path = Work() / "camera.jpg";
    test::WriteTestJpeg(path, FourCorners(), 90, false, false, segment);
    EXPECT_EQ(ReadPictureSize(path), (PictureSize{64, 128}));
    EXPECT_EQ(DecodeJpeg(path).Size(), (PictureSize{64, 128}));
}

}  // namespace
}  // namespace lumora
