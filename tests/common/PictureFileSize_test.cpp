/*
 * Checks that ReadPictureSize reports the pixel width and height of BMP and JPEG files, and that
 * for any other type it throws an Error whose message holds the full path.
 */
#include <gtest/gtest.h>

#include "common/BmpWriter.h"
#include "common/PictureFileSize.h"
#include "platform/Error.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

class PictureSizeTest : public test::TempPrefixTest {};

TEST_F(PictureSizeTest, ReadFromTheHeaderByType) {
    // Upper- and mixed-case extensions are both read, and the two files have different sizes.
    WriteBmp(Work() / "a.BMP", test::SolidBitmap(7, 3, 0, 0, 0));
    test::WriteTestJpeg(Work() / "b.Jpg", test::SolidBitmap(9, 5, 0, 0, 0));
    EXPECT_EQ(ReadPictureSize(Work() / "a.BMP"), (PictureSize{7, 3}));
    EXPECT_EQ(ReadPictureSize(Work() / "b.Jpg"), (PictureSize{9, 5}));
}

TEST_F(PictureSizeTest, OtherTypesFailNamingTheFile) {
    test::WriteBytes(Work() / "c.png", "\x89PNG");
    try {
        ReadPictureSize(Work() / "c.png");
        FAIL() << "a .png was read";
    } catch (const Error& error) {
        // Only the path in the message is checked, not its wording.
        EXPECT_NE(std::string(error.what()).find((Work() / "c.png").string()), std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace lumora
