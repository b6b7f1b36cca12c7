/*
 * Checks that CheckPictureSize takes sizes up to its limit and reports every refusal with the
 * caller's subject as its cause. Also checks RasterBitmap's layout: 3 bytes a pixel, rows packed
 * top-down, zeroed when made, and Fill clipping its rectangle. Sizes out of range throw Error both
 * from CheckPictureSize and from the RasterBitmap constructor.
 */
#include "imaging/RasterBitmap.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Error.h"
#include "tests/support/ErrorExpectations.h"

namespace lumora {
namespace {

TEST(CheckPictureSize, TakesSidesFromOneToTheLimit) {
    struct Case {
        std::int64_t width;
        std::int64_t height;
        bool taken;
    };
    // Either side may reach kMaxPicturePixels when the other is 1. 16384 x 16384 is taken but one
    // more column is not, so the limit bounds the product of the sides.
    const Case cases[] = {
        {1, 1, true},
        {kMaxPicturePixels, 1, true},
        {1, kMaxPicturePixels, true},
        {1 << 14, 1 << 14, true},
        {0, 5, false},
        {5, 0, false},
        {-1, 5, false},
        {kMaxPicturePixels + 1, 1, false},
        {(1 << 14) + 1, 1 << 14, false},
        {std::int64_t{1} << 40, std::int64_t{1} << 40, false},  // the product would overflow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const auto check = [&] {
            CheckPictureSize(c.width, c.height, ErrorKind::FileSizeSubject, {"/pics/sea.bmp"});
        };
        if (c.taken) {
            EXPECT_NO_THROW(check());
            continue;
        }
        const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
        // A side below one gives PictureSizeInvalid with only the size as its argument. A size
        // over the limit gives PictureSizeTooLarge, which also carries the limit.
        const bool sideBelowOne = c.width < 1 || c.height < 1;
        test::ExpectError(
            check, sideBelowOne ? ErrorKind::PictureSizeInvalid : ErrorKind::PictureSizeTooLarge,
            sideBelowOne ? std::vector<std::string>{size}
                         : std::vector<std::string>{size, std::to_string(kMaxPicturePixels)});
        // The subject passed in, FileSizeSubject naming the file, must come back as the error's
        // cause.
        const auto error = test::CaughtError(check);
        ASSERT_TRUE(error && error->Cause());
        EXPECT_EQ(error->Cause()->Kind(), ErrorKind::FileSizeSubject);
        EXPECT_EQ(error->Cause()->Arguments(), std::vector<std::string>{"/pics/sea.bmp"});
    }
}

TEST(RasterBitmap, StartsBlackWithTightTopDownRows) {
    RasterBitmap bitmap(3, 2);
    EXPECT_EQ(bitmap.Size(), (PictureSize{3, 2}));
    EXPECT_FALSE(bitmap.Empty());
    // At 3 bytes a pixel a row of 3 takes 9 bytes with no padding, so row 1 starts 9 bytes after
    // row 0 and the 18 bytes checked are the whole bitmap.
    EXPECT_EQ(bitmap.RowBytes(), 9u);
    EXPECT_EQ(bitmap.Row(1), bitmap.Row(0) + 9);
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(bitmap.Row(0)[i], 0);
    }
    EXPECT_TRUE(RasterBitmap().Empty());
    // A zero side throws, and so does an area of 2^40 pixels.
    EXPECT_THROW(RasterBitmap(0, 1), Error);
    EXPECT_THROW(RasterBitmap(1 << 20, 1 << 20), Error);
}

TEST(RasterBitmap, FillClipsToTheBitmap) {
    RasterBitmap bitmap(4, 3);
    // Right and bottom are exclusive, as the right == left case that fills nothing shows. Here
    // -5..2 by 1..10 clips to columns 0 and 1 of rows 1 and 2.
    bitmap.Fill(-5, 1, 2, 10, 1, 2, 3);  // left part of rows 1 and 2
    bitmap.Fill(3, 0, 3, 3, 9, 9, 9);    // empty: right == left
    bitmap.Fill(5, 0, 9, 3, 9, 9, 9);    // entirely outside
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool filled = y >= 1 && x < 2;
            const std::uint8_t* p = bitmap.Row(y) + 3 * x;
            EXPECT_EQ(p[0], filled ? 1 : 0) << x << "," << y;
            EXPECT_EQ(p[1], filled ? 2 : 0) << x << "," << y;
            EXPECT_EQ(p[2], filled ? 3 : 0) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace lumora
