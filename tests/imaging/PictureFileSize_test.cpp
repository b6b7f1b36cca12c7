/*
 * Checks that a picture's size is read from its header, with the reader chosen by the file's
 * extension whatever its case, and that every failure names the file in the user's text. The JPEG
 * cases need the data to reach the end-of-image marker before a size is given. The last test
 * reuses one PictureSizeReader across several files, so a failure, an open file or one file's EXIF
 * orientation must not change the next read.
 */
#include <gtest/gtest.h>

#include "imaging/BmpWriter.h"
#include "imaging/PictureFileSize.h"
#include "messages/UserMessages.h"
#include "platform/Error.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

class PictureSizeTest : public test::TempPrefixTest {};

TEST_F(PictureSizeTest, ReadFromTheHeaderByType) {
    // The mixed-case extensions show that the type is chosen without regard to case, and the two
    // sizes differ so each expectation can only match its own file.
    WriteBmp(Work() / "a.BMP", test::SolidBitmap(7, 3, 0, 0, 0));
    test::WriteTestJpeg(Work() / "b.Jpg", test::SolidBitmap(9, 5, 0, 0, 0));
    EXPECT_EQ(ReadPictureSize(Work() / "a.BMP"), (PictureSize{7, 3}));
    EXPECT_EQ(ReadPictureSize(Work() / "b.Jpg"), (PictureSize{9, 5}));
}

TEST_F(PictureSizeTest, OtherTypesFailNamingTheFile) {
    // Only a PNG signature is written. The test asks nothing of the content, only that the
    // refusal's text holds the full path.
    test::WriteBytes(Work() / "c.png", "\x89PNG");
    try {
        ReadPictureSize(Work() / "c.png");
        FAIL() << "a .png was read";
    } catch (const Error& error) {
        EXPECT_NE(UserText(error).find((Work() / "c.png").string()), std::string::npos)
            << UserText(error);
    }
}

// A download cut short gets no size: its data stops before the end-of-image marker. A complete file
// keeps its size with whatever small trailer a camera leaves after the marker.
TEST_F(PictureSizeTest, JpegWhoseDataStopsShortIsRefused) {
    test::WriteTestJpeg(Work() / "whole.jpg", test::PatternBitmap(160, 120));
    const std::string whole = test::ReadBytes(Work() / "whole.jpg");
    // The encoder's output must end with the FF D9 end-of-image marker, or the trailer and cut
    // cases below would not test what their names say.
    ASSERT_EQ(whole.substr(whole.size() - 2), "\xFF\xD9");
    struct Case {
        const char* name;
        std::string bytes;
        bool complete;
    };
    const Case cases[] = {
        {"whole", whole, true},
        {"padded with zeros", whole + std::string(300, '\0'), true},
        {"a maker's trailer", whole + "SEFH" + std::string(2000, 'x'), true},
        {"cut in the middle", whole.substr(0, whole.size() / 2), false},
        {"only the last two bytes missing", whole.substr(0, whole.size() - 2), false},
        {"cut, then a stray FF", whole.substr(0, whole.size() - 40) + "\xFF", false},
    };
    // A single reader serves every case, so each case also runs after the one before it.
    PictureSizeReader reader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = Work() / "photo.jpg";
        test::WriteBytes(path, c.bytes);
        if (c.complete) {
            EXPECT_EQ(reader.Read(path), (PictureSize{160, 120}));
            continue;
        }
        try {
            reader.Read(path);
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            const std::string text = UserText(error);
            EXPECT_NE(text.find(path.string()), std::string::npos) << text;
            // The refusal must use the cut-short wording, the word оборван, and not a general
            // failure.
            EXPECT_NE(text.find("оборван"), std::string::npos) << text;
        }
    }
}

// One reader serves a whole bulk add: a file that fails must leave nothing behind for the next one
// (an open file, a decoder half-way through a header, the last file's EXIF Orientation).
TEST_F(PictureSizeTest, OneReaderReadsFileAfterFileWhateverFailedBefore) {
    // EXIF orientation 6 swaps the sides, so the stored 12 x 7 is expected as 7 x 12. The later
    // reads of plain.jpg, 9 x 5, show that this orientation is not kept.
    const auto exif = test::ExifSegment(6);
    test::WriteTestJpeg(Work() / "turned.jpg", test::SolidBitmap(12, 7, 0, 0, 0), 90, false, false,
                        exif);
    test::WriteTestJpeg(Work() / "plain.jpg", test::SolidBitmap(9, 5, 0, 0, 0));
    test::WriteTestJpeg(Work() / "cut.jpg", test::SolidBitmap(9, 5, 0, 0, 0));
    // Only the first 40 bytes are left, so the read stops part-way through the header.
    std::filesystem::resize_file(Work() / "cut.jpg", 40);
    // Start-of-image, then a frame marker whose length of 4 leaves no room for its fields, then
    // junk bytes.
    test::WriteBytes(Work() / "bad.jpg", "\xFF\xD8\xFF\xC0\x00\x04garbage");
    WriteBmp(Work() / "b.bmp", test::SolidBitmap(3, 2, 0, 0, 0));

    struct Step {
        const char* file;
        PictureSize size;  // {0, 0}: an error naming the file
    };
    // Failures and oriented pictures are placed between good reads. missing.jpg is never written,
    // and b.bmp follows the failed bad.jpg.
    const Step steps[] = {
        {"turned.jpg", {7, 12}}, {"cut.jpg", {}}, {"plain.jpg", {9, 5}}, {"missing.jpg", {}},
        {"turned.jpg", {7, 12}}, {"bad.jpg", {}}, {"b.bmp", {3, 2}},     {"plain.jpg", {9, 5}},
    };
    PictureSizeReader reader;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.file);
        const auto path = Work() / step.file;
        // A zero width marks an expected error, since no picture that can be read has a zero side.
        if (step.size.width != 0) {
            EXPECT_EQ(reader.Read(path), step.size);
            continue;
        }
        try {
            reader.Read(path);
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_NE(UserText(error).find(path.string()), std::string::npos) << UserText(error);
        }
    }
}

}  // namespace
}  // namespace lumora
