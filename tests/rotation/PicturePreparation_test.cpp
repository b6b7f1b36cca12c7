#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <span>
#include <string>

#include "imaging/BestFit.h"
#include "imaging/BmpReader.h"
#include "imaging/BmpWriter.h"
#include "messages/UserMessages.h"
#include "platform/Error.h"
#include "rotation/GeneratedBitmap.h"
#include "rotation/MonitorBitmaps.h"
#include "rotation/PicturePreparation.h"
#include "rotation/Settings.h"
#include "tests/support/ErrorExpectations.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using test::ExpectErrorNaming;

// The canvas's landscape monitor with a portrait one beside it.
const PictureSize kPortraitBeside[] = {{32, 32}, {18, 32}};

class PicturePreparationTest : public test::TempPrefixTest {
protected:
    std::string Jpeg(const std::string& name, const RasterBitmap& picture) {
        const fs::path path = Work() / name;
        test::WriteTestJpeg(path, picture, 95);
        return path.string();
    }
    std::string At(const std::string& name) const { return (Work() / name).string(); }
    fs::path Bitmaps() const { return Prefix() / "bitmaps"; }
    // Where a bitmap generated from the source goes; `suffix` for a name that had to give way.
    std::string Generated(const std::string& source, const std::string& suffix = "") const {
        std::string name = GeneratedBitmapName(source);
        if (!suffix.empty()) {
            name = name.substr(0, name.size() - 4) + suffix + ".bmp";
        }
        return (Bitmaps() / name).string();
    }
    PreparedPicture Prepare(const std::string& source, const Placement& placement,
                            std::optional<PictureSize> canvas,
                            const BitmapAnnouncement& announce = {},
                            std::span<const PictureSize> monitors = {}) {
        return PreparePicture(source, placement, canvas, Bitmaps(), announce, monitors);
    }

    // Counts canvas pixels that are (nearly) black, row by row or column by column.
    static bool IsBlack(const RasterBitmap& b, std::int32_t x, std::int32_t y) {
        const std::uint8_t* p = b.Row(y) + 3 * x;
        return p[0] < 8 && p[1] < 8 && p[2] < 8;
    }
};

TEST(BitmapPath, LastThreeCharactersBecomeBmp) {
    EXPECT_EQ(BitmapPathFor("C:\\PICS\\SEA.JPG"), "C:\\PICS\\SEA.bmp");
    EXPECT_EQ(BitmapPathFor("/art/SUN.BMP"), "/art/SUN.bmp");
    EXPECT_EQ(BitmapPathFor("/art/море.жпг"), "/art/море.bmp");  // characters, not bytes
    EXPECT_EQ(BitmapPathFor("ab"), "bmp");
}

TEST_F(PicturePreparationTest, JpegOfEveryLetterButBestIsDecodedAtFullSize) {
    const RasterBitmap picture = test::SolidBitmap(40, 30, 20, 140, 230);
    for (const std::string letter : {"C", "N", "S", "|", ""}) {
        SCOPED_TRACE("letter \"" + letter + "\"");
        const std::string source = Jpeg("SEA.Jpg", picture);
        const PreparedPicture prepared = Prepare(source, Placement(letter), PictureSize{800, 600});
        EXPECT_EQ(prepared.bitmapPath, Generated(source));
        EXPECT_TRUE(prepared.generated);
        const RasterBitmap written = ReadBmp(prepared.bitmapPath);
        ASSERT_EQ(written.Size(), picture.Size());
        EXPECT_NEAR(written.Row(15)[3 * 20 + 1], 140, 3);
        fs::remove(prepared.bitmapPath);
    }
}

TEST_F(PicturePreparationTest, BitmapNotPlacedBestIsItsOwnWallpaperUnopened) {
    // The file does not even exist: nothing is opened.
    const std::string source = At("SUN.BMP");
    for (const std::string letter : {"C", "N", "S", "|"}) {
        const PreparedPicture prepared = Prepare(source, Placement(letter), std::nullopt);
        EXPECT_EQ(prepared.bitmapPath, source);
        EXPECT_FALSE(prepared.generated);
    }
    EXPECT_TRUE(fs::is_empty(Work()));
    EXPECT_FALSE(fs::exists(Bitmaps()));
}

TEST_F(PicturePreparationTest, BestFillsTheCanvasKeepingTheShapeOnBlack) {
    struct Case {
        PictureSize picture;
        PictureSize canvas;
        Rect picturePart;
    };
    const Case cases[] = {
        {{40, 30}, {80, 60}, {0, 0, 80, 60}},    // same shape: no band
        {{100, 20}, {80, 60}, {0, 22, 80, 38}},  // wide: 22 rows above and below
        {{20, 60}, {81, 60}, {31, 0, 51, 60}},   // tall, 61 free columns: 31 left, 30 right
        {{400, 300}, {40, 30}, {0, 0, 40, 30}},  // shrunk from a reduced decode
        {{10, 10}, {80, 40}, {20, 0, 60, 40}},   // enlarged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width << "x" << c.picture.height << " in "
                                        << c.canvas.width << "x" << c.canvas.height);
        const std::string source =
            Jpeg("pic.jpg", test::SolidBitmap(c.picture.width, c.picture.height, 60, 160, 220));
        const PreparedPicture prepared = Prepare(source, Placement("B"), c.canvas);
        EXPECT_EQ(prepared.bitmapPath, Generated(source));
        EXPECT_TRUE(prepared.generated);
        const RasterBitmap canvas = ReadBmp(prepared.bitmapPath);
        ASSERT_EQ(canvas.Size(), c.canvas);
        const Rect& r = c.picturePart;
        for (std::int32_t y = 0; y < c.canvas.height; ++y) {
            for (std::int32_t x = 0; x < c.canvas.width; ++x) {
                const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                ASSERT_EQ(IsBlack(canvas, x, y), !inside) << "at " << x << "," << y;
            }
        }
        fs::remove(prepared.bitmapPath);
    }
}

TEST_F(PicturePreparationTest, BestWithoutCanvasUsesThePicturesOwnSize) {
    const std::string source = Jpeg("own.jpg", test::SolidBitmap(33, 17, 0, 0, 255));
    const RasterBitmap canvas = ReadBmp(Prepare(source, Placement("B"), std::nullopt).bitmapPath);
    EXPECT_EQ(canvas.Size(), (PictureSize{33, 17}));
    EXPECT_NEAR(canvas.Row(0)[2], 255, 3);
}

TEST_F(PicturePreparationTest, BitmapPlacedBestIsComposedLeavingTheSourceUntouched) {
    const RasterBitmap picture = test::PatternBitmap(20, 10);
    WriteBmp(At("art.bmp"), picture);
    const std::string before = test::ReadBytes(At("art.bmp"));
    const PreparedPicture prepared = Prepare(At("art.bmp"), Placement("B"), PictureSize{40, 20});
    EXPECT_EQ(prepared.bitmapPath, Generated(At("art.bmp")));
    EXPECT_TRUE(prepared.generated);
    EXPECT_EQ(test::ReadBytes(At("art.bmp")), before);
    EXPECT_EQ(test::FolderNames(Work()), std::vector<std::string>{"art.bmp"});
    const RasterBitmap canvas = ReadBmp(prepared.bitmapPath);
    ASSERT_EQ(canvas.Size(), (PictureSize{40, 20}));
    // Enlarged 2x: the pixel at (2x+1, 2y+1) sits between source pixels x and x+1, y and y+1.
    EXPECT_NEAR(canvas.Row(2 * 5)[3 * 2 * 7], picture.Row(5)[3 * 7], 2);
}

TEST_F(PicturePreparationTest, ExistingFilesAtTheBitmapPathAreNeverOverwritten) {
    const std::string source = Jpeg("SEA.jpg", test::SolidBitmap(8, 8, 1, 2, 3));
    test::WriteBytes(Generated(source), "a file that was there first");
    const PreparedPicture first = Prepare(source, Placement("C"), std::nullopt);
    EXPECT_EQ(first.bitmapPath, Generated(source, ".2"));
    const PreparedPicture second = Prepare(source, Placement("B"), PictureSize{16, 8});
    EXPECT_EQ(second.bitmapPath, Generated(source, ".3"));
    EXPECT_EQ(test::ReadBytes(Generated(source)), "a file that was there first");
    EXPECT_EQ(ReadBmp(first.bitmapPath).Size(), (PictureSize{8, 8}));
}

// Names in the bitmaps folder: pictures of one name in different folders never share one, every
// file system takes them, and they never depend on the platform's way of hashing.
TEST(GeneratedBitmapNames, AreTheStemAndAHashOfTheWholePath) {
    EXPECT_EQ(GeneratedBitmapName("/a/sea.jpg"), "sea-d77cf8e4c8d18754.bmp");
    EXPECT_NE(GeneratedBitmapName("/a/sea.jpg"), GeneratedBitmapName("/b/sea.jpg"));
    EXPECT_NE(GeneratedBitmapName("/a/sea.jpg"), GeneratedBitmapName("/a/sea.bmp"));
    EXPECT_EQ(GeneratedBitmapName("/фото/море.JPG").substr(0, 9), "море-");
    const std::string longStem(150, 'x');
    EXPECT_EQ(GeneratedBitmapName("/a/" + longStem + ".jpg").size(), 96 + 1 + 16 + 4);
    // A cut that would fall inside a two-byte character falls before it: the name stays UTF-8.
    std::string cyrillic = "x";
    for (int i = 0; i < 100; ++i) {
        cyrillic += "я";
    }
    const std::string cut = GeneratedBitmapName("/a/" + cyrillic + ".jpg");
    EXPECT_EQ(cut, cyrillic.substr(0, 95) + cut.substr(95));
    EXPECT_EQ(cut.size(), 95 + 1 + 16 + 4);
}

TEST_F(PicturePreparationTest, BestOfAnotherTypeFailsAndWritesNothing) {
    test::WriteBytes(At("pic.png"), "\x89PNG");
    ExpectErrorNaming(
        [&] {
            Prepare(At("pic.png"), Placement("B"), PictureSize{80, 60});
        },
        At("pic.png"));
    EXPECT_FALSE(fs::exists(Bitmaps()));
}

// Damaged JPEG files: the error names the file, and nothing is left at the bitmap path.
TEST_F(PicturePreparationTest, BadJpegFailsNamingTheFileAndLeavesNothing) {
    test::WriteTestJpeg(At("good.jpg"), test::PatternBitmap(64, 64), 90);
    const std::string good = test::ReadBytes(At("good.jpg"));
    std::string huge = good;
    const std::size_t frame = huge.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    huge.replace(frame + 5, 4, "\x4E\x20\x4E\x20");  // 20000 x 20000
    std::string damaged = good;
    damaged.replace(good.find("\xFF\xC4"), 4, "\xFF\xC4\x00\x01");  // a table of length 1
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;  // in the user's words
    };
    const Case cases[] = {
        {"text.jpg", "text, not a picture", "это не файл JPEG"},
        {"truncated.jpg", good.substr(0, good.size() / 2), "файл JPEG оборван"},
        {"damaged.jpg", damaged, ""},
        {"huge.jpg", huge, ""},
        {"empty.jpg", "", ""},
    };
    for (const auto& c : cases) {
        for (const std::string letter : {"C", "B"}) {
            SCOPED_TRACE(std::string(c.name) + " placed " + letter);
            test::WriteBytes(At(c.name), c.bytes);
            try {
                Prepare(At(c.name), Placement(letter), PictureSize{32, 32}, {}, kPortraitBeside);
                ADD_FAILURE() << "no error";
            } catch (const Error& error) {
                const std::string text = UserText(error);
                EXPECT_NE(text.find(At(c.name)), std::string::npos) << text;
                EXPECT_NE(text.find(c.says), std::string::npos) << text;
            }
            EXPECT_TRUE(test::FolderNames(Bitmaps()).empty());
        }
    }
    ExpectErrorNaming([&] { Prepare(At("missing.jpg"), Placement("C"), std::nullopt); },
                      At("missing.jpg"));
}

// «Лучший вид» on monitors of several sizes: one bitmap per distinct size, the main one for the
// canvas, the others beside it by size, all announced at once before any is written, all tagged,
// and found by the desktop bridge's lookup; other letters make none, whatever the monitors.
TEST_F(PicturePreparationTest, BestIsComposedForEveryMonitorSizeBesideTheMainBitmap) {
    const std::string source = Jpeg("SEA.jpg", test::SolidBitmap(40, 30, 1, 2, 3));
    const PictureSize monitors[] = {{16, 16}, {9, 16}, {16, 9}, {9, 16}, {0, 5}};
    std::vector<std::string> announced;
    const PreparedPicture prepared = Prepare(
        source, Placement("B"), PictureSize{16, 16},
        [&](const std::vector<std::string>& paths) {
            EXPECT_TRUE(announced.empty()) << "announced in one go";
            announced = paths;
            EXPECT_TRUE(test::FolderNames(Bitmaps()).empty());
        },
        monitors);
    const std::string main = Generated(source);
    const std::vector<std::string> others = {MonitorBitmapPath(main, {9, 16}),
                                             MonitorBitmapPath(main, {16, 9})};
    EXPECT_EQ(prepared.bitmapPath, main);
    EXPECT_EQ(prepared.monitorBitmaps, others);
    EXPECT_EQ(announced, (std::vector<std::string>{main, others[0], others[1]}));
    for (const auto& [path, size] :
         {std::pair{main, PictureSize{16, 16}}, std::pair{others[0], PictureSize{9, 16}},
          std::pair{others[1], PictureSize{16, 9}}}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(IsGeneratedBitmap(path));
        EXPECT_EQ(ReadBmp(path).Size(), size);
        EXPECT_EQ(PictureForMonitor(main, size.width, size.height), path);
    }
    EXPECT_EQ(PictureForMonitor(main, 20, 20), main);  // no bitmap of that size: the main one

    const PreparedPicture centred = Prepare(source, Placement("C"), std::nullopt, {}, monitors);
    EXPECT_TRUE(centred.monitorBitmaps.empty());
}

// A file at the name a monitor's bitmap would take makes the main bitmap give way as a file at its
// own name would: nothing of ours is ever written over a file; and a user's bitmap is never taken
// for a monitor's bitmap beside a wallpaper.
TEST_F(PicturePreparationTest, MonitorBitmapNamesAreNeverTakenFromOtherFiles) {
    const std::string source = Jpeg("SUN.jpg", test::SolidBitmap(40, 30, 1, 2, 3));
    const std::string users = MonitorBitmapPath(Generated(source), {18, 32});
    fs::create_directories(Bitmaps());
    WriteBmp(users, test::SolidBitmap(18, 32, 9, 9, 9));
    const PreparedPicture prepared =
        Prepare(source, Placement("B"), PictureSize{32, 32}, {}, kPortraitBeside);
    EXPECT_EQ(prepared.bitmapPath, Generated(source, ".2"));
    EXPECT_EQ(prepared.monitorBitmaps,
              std::vector<std::string>{MonitorBitmapPath(Generated(source, ".2"), {18, 32})});
    EXPECT_FALSE(IsGeneratedBitmap(users));

    const std::string own = At("own.bmp");
    WriteBmp(own, test::SolidBitmap(32, 32, 1, 1, 1));
    WriteBmp(MonitorBitmapPath(own, {18, 32}), test::SolidBitmap(18, 32, 1, 1, 1));
    EXPECT_EQ(PictureForMonitor(own, 18, 32), own);
}

// Writing fails as on full or read-only media (a file size limit works even for root).
TEST_F(PicturePreparationTest, BitmapThatCannotBeWrittenFailsAndLeavesNothing) {
    const std::string source = Jpeg("SEA.jpg", test::SolidBitmap(300, 300, 9, 9, 9));
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    bool failed = false;
    try {
        Prepare(source, Placement("C"), std::nullopt);
    } catch (const Error& error) {
        failed = true;
        EXPECT_NE(UserText(error).find(Generated(source)), std::string::npos) << UserText(error);
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(test::FolderNames(Bitmaps()).empty());
}

// The name of a bitmap to be generated is handed out before anything is written at it or beside
// it, and what is then written carries the tag that tells it from the user's own bitmaps.
TEST_F(PicturePreparationTest, GeneratedBitmapsAreAnnouncedBeforeTheyAreWrittenAndCarryTheTag) {
    const std::string jpeg = Jpeg("SEA.jpg", test::SolidBitmap(40, 30, 1, 2, 3));
    const std::string bitmap = At("SUN.bmp");
    WriteBmp(bitmap, test::SolidBitmap(20, 10, 4, 5, 6));
    struct Case {
        std::string source;
        const char* letter;
        std::string generated;  // empty: nothing is generated, nothing announced
        PictureSize size;
    };
    const Case cases[] = {
        {jpeg, "C", Generated(jpeg), {40, 30}},
        {jpeg, "B", Generated(jpeg), {16, 16}},
        {bitmap, "B", Generated(bitmap), {16, 16}},
        {bitmap, "N", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source + " placed " + c.letter);
        const std::vector<std::string> before = test::FolderNames(Work());
        std::vector<std::string> announced;
        const PreparedPicture prepared =
            Prepare(c.source, Placement(c.letter), PictureSize{16, 16},
                    [&](const std::vector<std::string>& paths) {
                        announced.insert(announced.end(), paths.begin(), paths.end());
                        EXPECT_EQ(test::FolderNames(Bitmaps()), std::vector<std::string>{});
                    });
        EXPECT_EQ(test::FolderNames(Work()), before);
        if (c.generated.empty()) {
            EXPECT_TRUE(announced.empty());
            EXPECT_FALSE(IsGeneratedBitmap(prepared.bitmapPath));
            continue;
        }
        EXPECT_EQ(announced, std::vector<std::string>{c.generated});
        EXPECT_EQ(prepared.bitmapPath, c.generated);
        EXPECT_TRUE(IsGeneratedBitmap(c.generated));
        EXPECT_EQ(ReadBmp(c.generated).Size(), c.size);  // readers pass over the tag
        fs::remove(c.generated);
    }
    EXPECT_FALSE(IsGeneratedBitmap(bitmap));
    EXPECT_FALSE(IsGeneratedBitmap(jpeg));
    EXPECT_FALSE(IsGeneratedBitmap(At("missing.bmp")));

    // A name that cannot be recorded is not written.
    EXPECT_THROW(Prepare(jpeg, Placement("C"), std::nullopt,
                         [](const std::vector<std::string>&) {
                             throw Error(ErrorKind::FileWriteFailed, {"Lumora.ini"},
                                         ErrnoError(ENOSPC));
                         }),
                 Error);
    EXPECT_TRUE(test::FolderNames(Bitmaps()).empty());
}

// A pending name goes only when it is a .bmp name holding our tagged bitmap; an abandoned
// temporary file of it goes too. A user's file at such a name, or any other name, always stays.
TEST_F(PicturePreparationTest, PendingBitmapsAreRemovedOnlyWhenTheyAreOurs) {
    const std::string jpeg = Jpeg("SEA.jpg", test::SolidBitmap(8, 8, 1, 2, 3));
    const std::string tagged =
        test::ReadBytes(Prepare(jpeg, Placement("C"), std::nullopt).bitmapPath);
    const std::string ours = At("SEA.bmp");  // a bitmap beside its picture, as older steps left it
    test::WriteBytes(ours, tagged);
    test::WriteBytes(At("ours.BMP"), tagged);
    test::WriteBytes(At("ours.bmp.txt"), tagged);  // tagged, but not a bitmap name
    WriteBmp(At("user.bmp"), test::SolidBitmap(8, 8, 1, 2, 3));
    test::WriteBytes(At(".gone.bmp.tmp-77"), "abandoned by an interrupted write");
    test::WriteBytes(At(".user.bmp.tmp-7x"), "not a temporary name of ours");

    const std::vector<std::string> remaining = RemovePendingBitmaps(
        {ours, At("ours.BMP"), At("ours.bmp.txt"), At("user.bmp"), At("gone.bmp"), jpeg});
    EXPECT_TRUE(remaining.empty());
    EXPECT_EQ(test::FolderNames(Work()), (std::vector<std::string>{".user.bmp.tmp-7x", "SEA.jpg",
                                                                   "ours.bmp.txt", "user.bmp"}));
}

}  // namespace
}  // namespace lumora
