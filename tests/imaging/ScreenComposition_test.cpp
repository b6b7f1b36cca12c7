// The screen a desktop without a picture service shows, composed from a bitmap read a band at a
// time: each placement as the whole picture placed at once gives it, whatever the file's row order
// and whatever size its header claims, whether composed apart or painted in place.
#include "imaging/ScreenComposition.h"

#include <gtest/gtest.h>

#include <string>

#include "imaging/AreaResampler.h"
#include "tests/support/BmpFileMaker.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kUnset = 0xABCDEF;  // a larger image's pixels before painting

std::uint32_t Pixel(const std::uint8_t* bgr) {
    return std::uint32_t{bgr[2]} << 16 | std::uint32_t{bgr[1]} << 8 | bgr[0];
}

// The placements computed on the whole picture, pixel by pixel.
ScreenPixels WholePicturePlaced(const RasterBitmap& picture, WallpaperPlacement placement,
                                PictureSize screen) {
    ScreenPixels pixels(std::size_t(screen.width) * std::size_t(screen.height), 0);
    const auto at = [&](std::int32_t x, std::int32_t y) -> std::uint32_t& {
        return pixels[std::size_t(y) * std::size_t(screen.width) + std::size_t(x)];
    };
    switch (placement) {
        case WallpaperPlacement::Stretched:
            AreaResampler::ResampleBitmap(picture, screen,
                                          [&](std::int32_t y, const std::uint8_t* bgr) {
                                              for (std::int32_t x = 0; x < screen.width; ++x) {
                                                  at(x, y) = Pixel(bgr + 3 * x);
                                              }
                                          });
            break;
        case WallpaperPlacement::Tiled:
            for (std::int32_t y = 0; y < screen.height; ++y) {
                for (std::int32_t x = 0; x < screen.width; ++x) {
                    at(x, y) = Pixel(picture.Row(y % picture.Height()) + 3 * (x % picture.Width()));
                }
            }
            break;
        case WallpaperPlacement::Centred: {
            const std::int32_t left = (screen.width - picture.Width()) / 2;
            const std::int32_t top = (screen.height - picture.Height()) / 2;
            for (std::int32_t y = 0; y < screen.height; ++y) {
                for (std::int32_t x = 0; x < screen.width; ++x) {
                    const std::int32_t px = x - left;
                    const std::int32_t py = y - top;
                    if (px >= 0 && px < picture.Width() && py >= 0 && py < picture.Height()) {
                        at(x, y) = Pixel(picture.Row(py) + 3 * px);
                    }
                }
            }
            break;
        }
    }
    return pixels;
}

class ScreenCompositionTest : public test::TempPrefixTest {};

TEST_F(ScreenCompositionTest, EachPlacementOfEitherRowOrderIsTheWholePicturePlaced) {
    const PictureSize screen{16, 12};
    for (const PictureSize size : {PictureSize{7, 5}, PictureSize{40, 30}, PictureSize{30, 5},
                                   PictureSize{5, 29}, PictureSize{16, 12}}) {
        const RasterBitmap picture = test::PatternBitmap(size.width, size.height);
        test::BmpFileMaker file{.width = size.width, .height = size.height};
        for (std::int32_t y = 0; y < size.height; ++y) {
            for (std::int32_t x = 0; x < size.width; ++x) {
                file.values.push_back(Pixel(picture.Row(y) + 3 * x));
            }
        }
        for (const bool topDown : {false, true}) {
            file.topDown = topDown;
            const fs::path path = Work() / "picture.bmp";
            test::WriteBytes(path, file.Bytes());
            for (const auto placement : {WallpaperPlacement::Centred, WallpaperPlacement::Tiled,
                                         WallpaperPlacement::Stretched}) {
                SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) +
                             (topDown ? " top-down" : " bottom-up") + " placement " +
                             std::to_string(static_cast<int>(placement)));
                const ScreenImage composed =
                    ComposeScreen(path, placement, screen.width, screen.height);
                EXPECT_EQ(composed.width, screen.width);
                EXPECT_EQ(composed.height, screen.height);
                const ScreenPixels expected = WholePicturePlaced(picture, placement, screen);
                EXPECT_EQ(composed.pixels, expected);
                // Painted in place into a rectangle of a larger image: the same pixels there,
                // nothing around it touched.
                ScreenImage larger{
                    screen.width + 5, screen.height + 3,
                    ScreenPixels(std::size_t(screen.width + 5) * std::size_t(screen.height + 3),
                                 kUnset)};
                PaintScreen(path, placement,
                            WholeArea(larger).Part(3, 2, screen.width, screen.height));
                for (std::int32_t y = 0; y < larger.height; ++y) {
                    for (std::int32_t x = 0; x < larger.width; ++x) {
                        const bool inside =
                            x >= 3 && x < 3 + screen.width && y >= 2 && y < 2 + screen.height;
                        ASSERT_EQ(larger.pixels[std::size_t(y) * std::size_t(larger.width) +
                                                std::size_t(x)],
                                  inside ? expected[std::size_t(y - 2) * std::size_t(screen.width) +
                                                    std::size_t(x - 3)]
                                         : kUnset)
                            << "painted in place, at " << x << "," << y;
                    }
                }
            }
        }
    }
}

// 16000 x 16000 from half a megabyte, its bottom-left quarter blue: centred on 64 x 48, the screen
// shows the picture's middle, blue left of the centre and below it; tiled, its black top-left
// corner. Never held whole (768 MB).
TEST_F(ScreenCompositionTest, HugeRunLengthBitmapShowsOnlyWhatFallsOnTheScreen) {
    const fs::path path = Work() / "huge.bmp";
    test::WriteQuarterBlueRleBitmap(path, 16000);
    const ScreenImage centred = ComposeScreen(path, WallpaperPlacement::Centred, 64, 48);
    const ScreenImage tiled = ComposeScreen(path, WallpaperPlacement::Tiled, 64, 48);
    for (std::int32_t y = 0; y < 48; ++y) {
        for (std::int32_t x = 0; x < 64; ++x) {
            const std::size_t i = std::size_t(y) * 64 + std::size_t(x);
            ASSERT_EQ(centred.pixels[i], x < 32 && y >= 24 ? 0x0000FFu : 0u) << x << "," << y;
            ASSERT_EQ(tiled.pixels[i], 0u) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace lumora
