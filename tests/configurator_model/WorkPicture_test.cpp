// The work picture: sizes as the file gives them, JPEGs decoded only as far as the drawing needs,
// and what is held kept when the file goes bad or away; the thumbnail drawn from it.
#include "configurator/model/WorkPicture.h"
#include "messages/UserMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "configurator/model/FullScreenView.h"
#include "configurator/model/PreviewRectangle.h"
#include "configurator/model/ScaledDrawing.h"
#include "configurator/model/Thumbnail.h"
#include "imaging/BmpWriter.h"
#include "platform/Error.h"
#include "tests/support/ErrorExpectations.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using test::ExpectErrorNaming;

class WorkPictureTest : public test::TempPrefixTest {};

TEST_F(WorkPictureTest, JpegDecodedAtTheScaleDrawnThenAgainForMoreUntilItsFileIsGone) {
    const fs::path sea = Work() / "sea.jpg";
    test::WriteTestJpeg(sea, test::SolidBitmap(2400, 1800, 30, 60, 90));
    WorkPicture work;
    ASSERT_TRUE(work.Load(sea, PictureType::Jpeg, ThumbnailDetail));
    EXPECT_EQ(work.Size(), (PictureSize{2400, 1800}));
    EXPECT_EQ(work.Pixels().Size(), (PictureSize{300, 225}));  // 1/8 covers 210 x 156

    work.Refine({100, 100});
    EXPECT_EQ(work.Pixels().Size(), (PictureSize{300, 225}));
    work.Refine({800, 600});  // 3/8
    EXPECT_EQ(work.Pixels().Size(), (PictureSize{900, 675}));

    // Damaged since: the picture held stays; gone: the same.
    test::WriteBytes(sea, "not a JPEG any more");
    work.Refine({2400, 1800});
    EXPECT_EQ(work.Pixels().Size(), (PictureSize{900, 675}));
    fs::remove(sea);
    work.Refine({2400, 1800});
    EXPECT_EQ(work.Pixels().Size(), (PictureSize{900, 675}));
    EXPECT_EQ(work.Size(), (PictureSize{2400, 1800}));
}

// A phone's photograph stored on its side (EXIF Orientation 6, turned clockwise to stand) is held
// upright: its size is the upright size, and the stored top row becomes the right-hand column.
TEST_F(WorkPictureTest, JpegStandsUprightByItsExifOrientation) {
    RasterBitmap stored(640, 320);
    stored.Fill(0, 0, 640, 160, 0, 0, 255);    // top half red
    stored.Fill(0, 160, 640, 320, 255, 0, 0);  // bottom half blue
    const fs::path path = Work() / "phone.jpg";
    test::WriteTestJpeg(path, stored, 100, false, false, test::ExifSegment(6));
    WorkPicture work;
    ASSERT_TRUE(work.Load(path, PictureType::Jpeg, ThumbnailDetail));
    EXPECT_EQ(work.Size(), (PictureSize{320, 640}));
    const RasterBitmap& held = work.Pixels();
    ASSERT_EQ(held.Width() * 2, held.Height());
    const std::uint8_t* row = held.Row(held.Height() / 2);  // blue, green, red
    const std::uint8_t* right = row + 3 * (held.Width() - 1);
    EXPECT_GT(row[0], 200);  // left column: the stored bottom row, blue
    EXPECT_LT(row[2], 60);
    EXPECT_GT(right[2], 200);  // right column: the stored top row, red
    EXPECT_LT(right[0], 60);
}

TEST_F(WorkPictureTest, DamagedOrOtherFilesLeaveThePictureHeld) {
    const fs::path sun = Work() / "sun.bmp";
    WriteBmp(sun, test::SolidBitmap(40, 30, 1, 2, 3));
    WorkPicture work;
    ASSERT_TRUE(work.Load(sun, PictureType::Bitmap, ThumbnailDetail));
    EXPECT_EQ(work.Pixels().Size(), (PictureSize{40, 30}));

    const fs::path bad = Work() / "bad.jpg";
    test::WriteBytes(bad, "\xFF\xD8\xFF\xE0 broken");
    ExpectErrorNaming([&] { work.Load(bad, PictureType::Jpeg, ThumbnailDetail); }, bad.string());
    EXPECT_FALSE(work.Load(bad, PictureType::Other, ThumbnailDetail));
    EXPECT_EQ(work.Size(), (PictureSize{40, 30}));
    EXPECT_EQ(work.Pixels().Row(0)[2], 3);
}

// A bitmap is held averaged down to what is drawn: the thumbnail's rectangle, then the full-screen
// view's, whatever its header claims (16000 x 16000 would take 768 MB whole), and drawn from what
// is held exactly as the whole picture scaled at once would be.
TEST_F(WorkPictureTest, BitmapHeldAtTheDetailDrawnThenAgainForMore) {
    const fs::path huge = Work() / "huge.bmp";
    test::WriteQuarterBlueRleBitmap(huge, 16000);
    WorkPicture work;
    ASSERT_TRUE(work.Load(huge, PictureType::Bitmap, ThumbnailDetail));
    EXPECT_EQ(work.Size(), (PictureSize{16000, 16000}));
    EXPECT_EQ(work.Pixels().Size(), ThumbnailDetail({16000, 16000}));

    const Rect view = PrepareFullScreenView(work, {1920, 1080});
    const PictureSize shown{view.right - view.left, view.bottom - view.top};
    EXPECT_EQ(shown, (PictureSize{1080, 1080}));
    ASSERT_EQ(work.Pixels().Size(), shown);
    const RasterBitmap& held = work.Pixels();
    EXPECT_EQ(held.Row(1079)[0], 255);  // bottom-left: blue
    EXPECT_EQ(held.Row(1079)[3 * 540], 0);
    EXPECT_EQ(held.Row(539)[0], 0);

    // Damaged since: what is held stays.
    test::WriteBytes(huge, "BM damaged");
    PrepareFullScreenView(work, {3840, 2160});
    EXPECT_EQ(work.Pixels().Size(), shown);

    const RasterBitmap pattern = test::PatternBitmap(840, 630);
    const fs::path path = Work() / "pattern.bmp";
    WriteBmp(path, pattern);
    ASSERT_TRUE(work.Load(path, PictureType::Bitmap, ThumbnailDetail));
    const RasterBitmap background = test::SolidBitmap(210, 158, 0, 0, 200);
    RasterBitmap expected = background;
    DrawScaled(pattern, PreviewRectangle(kThumbnailSize, pattern.Size()), expected);
    const RasterBitmap thumbnail = DrawThumbnail(background, work);
    for (std::int32_t y = 0; y < 158; ++y) {
        ASSERT_TRUE(
            std::equal(thumbnail.Row(y), thumbnail.Row(y) + thumbnail.RowBytes(), expected.Row(y)))
            << "row " << y;
    }
}

// libjpeg would buffer a progressive picture's coefficients whole: a header claiming 16000 x 16000
// is refused by name, and the picture held stays.
TEST_F(WorkPictureTest, ProgressiveJpegPastTheMemoryBudgetIsRefusedByName) {
    const fs::path sun = Work() / "sun.bmp";
    WriteBmp(sun, test::SolidBitmap(40, 30, 1, 2, 3));
    WorkPicture work;
    ASSERT_TRUE(work.Load(sun, PictureType::Bitmap, ThumbnailDetail));
    const fs::path huge = Work() / "huge.jpg";
    test::WriteJpegClaimingSize(huge, 16000, 16000, true);
    try {
        work.Load(huge, PictureType::Jpeg, ThumbnailDetail);
        ADD_FAILURE() << "loaded";
    } catch (const Error& error) {
        const std::string text = UserText(error);
        EXPECT_NE(text.find("\"" + huge.string() + "\""), std::string::npos) << text;
        EXPECT_NE(text.find("памяти"), std::string::npos) << text;  // not its missing data
    }
    EXPECT_EQ(work.Size(), (PictureSize{40, 30}));
}

// Area averaging: a one-pixel checkerboard shrunk four times is an even grey, without moiré; the
// background stays around the picture's rectangle (0, 1, 210, 157).
TEST_F(WorkPictureTest, CheckerboardThumbnailIsEvenGrey) {
    RasterBitmap board(840, 630);
    for (std::int32_t y = 0; y < board.Height(); ++y) {
        for (std::int32_t x = (y % 2); x < board.Width(); x += 2) {
            board.Fill(x, y, x + 1, y + 1, 255, 255, 255);
        }
    }
    const fs::path path = Work() / "board.bmp";
    WriteBmp(path, board);
    WorkPicture work;
    ASSERT_TRUE(work.Load(path, PictureType::Bitmap, ThumbnailDetail));
    const RasterBitmap thumbnail = DrawThumbnail(test::SolidBitmap(210, 158, 0, 0, 200), work);
    for (std::int32_t y = 0; y < 158; ++y) {
        for (std::int32_t x = 0; x < 210; ++x) {
            const std::uint8_t* pixel = thumbnail.Row(y) + x * 3;
            if (y == 0 || y == 157) {
                ASSERT_EQ(pixel[2], 200) << x << "," << y;
            } else {
                ASSERT_GE(pixel[0], 127) << x << "," << y;
                ASSERT_LE(pixel[0], 128) << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace lumora
