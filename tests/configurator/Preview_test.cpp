// The preview panel, the full-screen view and the demonstration, driven by clicks and keys on a
// 1024 x 768 offscreen screen; where the picture's pixels land is read back from the grabbed
// windows.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "configurator/QtImage.h"
#include "configurator/model/DesktopColour.h"
#include "configurator/model/InfoLine.h"
#include "configurator/widgets/DirectoryListBox.h"
#include "configurator/widgets/FileListBox.h"
#include "configurator/widgets/PictureBox.h"
#include "configurator/widgets/ReportListView.h"
#include "imaging/BmpReader.h"
#include "imaging/BmpWriter.h"
#include "tests/configurator/LumosetTest.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

// The colour that pictures written by BrightPicture are expected to show in a grabbed window,
// matched within 2 per channel by Near.
const QColor kBright(250, 240, 230);

// Helpers find widgets by object name through Of and drive them with QTest as a user would, so
// each test goes through the same signals as real clicks and keys.
class PreviewTest : public test::LumosetTest {
public:
    // A bright .bmp, far from the thumbnail's dark background and the desktop colour.
    std::string BrightPicture(const std::string& name, std::int32_t width, std::int32_t height) {
        // Written into Pictures(), the folder the file list shows; the full path is returned for
        // use in list lines.
        const fs::path path = Pictures() / name;
        WriteBmp(path, test::SolidBitmap(width, height, 230, 240, 250));
        return path.string();
    }
    void ClickFile(const std::string& name) {
        FileListBox& files = *Of<FileListBox>("fileList");
        // Refreshed first, so files written after the program started are listed; an ASSERT
        // failing here ends only this helper, not the calling test.
        files.refresh();
        const auto found = files.findItems(QString::fromStdString(name), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        QTest::mouseClick(files.viewport(), Qt::LeftButton, {},
                          files.visualItemRect(found.front()).center());
    }
    // Loads a list file of "path|letter|size" lines through «Загрузить».
    void LoadList(const std::string& lines) {
        const fs::path file = Work() / "list.iml";
        test::WriteBytes(file, lines);
        // The list-file question is answered by a callback returning the written file, so no file
        // dialog opens.
        Main().setListFileQuestions(nullptr, [file](QWidget*, const QString&) {
            return QString::fromStdString(file.string());
        });
        Click(Of<QToolButton>("loadButton"));
    }
    void selectRow(int row) {
        auto* list = Of<ReportListView>("pictureList");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(row).center());
    }
    void DoubleClickRow(int row) {
        auto* list = Of<ReportListView>("pictureList");
        const QPoint at = list->rowRect(row).center();
        // The row is clicked before the double click, so the double click lands on a row that is
        // already current.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    QString Info() { return Of<QLabel>("infoLine")->text(); }
    PictureBox* Thumbnail() { return Of<PictureBox>("thumbnail"); }
    QImage ThumbnailShown() { return Thumbnail()->grab().toImage(); }
    QImage FullScreenShown() { return FullScreen().grab().toImage(); }
    // Read from the program's own folder, never from Start(); the test below puts a different
    // not.bmp there.
    QImage NoPictureImage() { return ToQImage(ReadBmp(ProgramDir() / "not.bmp")); }
    void ShowDemonstration() { Click(Of<QToolButton>("demonstrationButton")); }
};

// A tolerance of 2 per channel absorbs rounding from scaling and from the JPEG in the first test.
bool Near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
}

// Which of the given columns of a row (or rows of a column) show the colour.
std::vector<int> Showing(const QImage& image, QColor colour, std::vector<QPoint> points) {
    // One flag per point, in the given order; pairs of points straddle an edge of the picture, so
    // {0, 1, 1, 0} means the picture starts and ends exactly between them.
    std::vector<int> hits;
    for (std::size_t i = 0; i < points.size(); ++i) {
        hits.push_back(Near(image.pixelColor(points[i]), colour) ? 1 : 0);
    }
    return hits;
}

TEST_F(PreviewTest, ClickAndArrowKeyPreviewTheCurrentFile) {
    BrightPicture("a.bmp", 1280, 1024);
    const fs::path b = Pictures() / "b.jpg";
    test::WriteTestJpeg(b, test::SolidBitmap(800, 600, 230, 240, 250));
    StartProgram();
    EXPECT_FALSE(Thumbnail()->isEnabled());

    ClickFile("a.bmp");
    // A 24-bit .bmp of 1280 × 1024 takes 1280 × 1024 × 3 = 3,932,160 bytes plus a 54-byte header,
    // giving 3.932.214 with the digits grouped by dots.
    EXPECT_EQ(Info().toStdString(), "1280x1024  не стандарт  3.932.214 Байт");
    EXPECT_TRUE(Thumbnail()->isEnabled());
    // (7, 0, 204, 158)
    EXPECT_EQ(Showing(ThumbnailShown(), kBright, {{6, 79}, {7, 79}, {203, 79}, {204, 79}}),
              (std::vector<int>{0, 1, 1, 0}));

    // The down arrow moves to the next file, b.jpg, and previews it without a click.
    QTest::keyClick(Of<FileListBox>("fileList"), Qt::Key_Down);
    // A JPEG's size depends on its encoder, so the expected text is built from the file's real
    // size.
    EXPECT_EQ(Info().toStdString(),
              "800x600  стандарт  " + GroupDigits(fs::file_size(b)) + " Байт");
    // (0, 1, 210, 157)
    EXPECT_EQ(Showing(ThumbnailShown(), kBright, {{105, 0}, {105, 1}, {105, 156}, {105, 157}}),
              (std::vector<int>{0, 1, 1, 0}));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("\n").toStdString();
}

// The no-picture image is the program's own, wherever lumoset was started: a not.bmp in the start
// folder is nothing of its.
TEST_F(PreviewTest, NoCurrentFileShowsNoPictureAndTheThumbnailIgnoresClicks) {
    // a.bmp is clicked and then removed; after the refresh, the click at 20,20 falls on an empty
    // list and leaves no current file.
    BrightPicture("a.bmp", 100, 100);
    WriteBmp(Start() / "not.bmp", test::SolidBitmap(8, 8, 255, 0, 255));
    StartProgram();
    ClickFile("a.bmp");
    fs::remove(Pictures() / "a.bmp");
    Of<FileListBox>("fileList")->refresh();
    QTest::mouseClick(Of<FileListBox>("fileList")->viewport(), Qt::LeftButton, {}, {20, 20});
    EXPECT_EQ(Info(), QString::fromUtf8(kNoPictureText));
    EXPECT_FALSE(Thumbnail()->isEnabled());
    EXPECT_EQ(Thumbnail()->picture(), NoPictureImage());
    // A disabled thumbnail ignores the click, so the full-screen view stays hidden.
    Click(Thumbnail());
    EXPECT_FALSE(FullScreen().isVisible());
}

// Pictures in a folder whose name is not UTF-8 are reached through the folder list and previewed;
// adding one is refused by name, since the list formats hold UTF-8 only.
TEST_F(PreviewTest, PictureInAFolderWhoseNameIsNotUtf8IsPreviewed) {
    const fs::path odd = Pictures() / "caf\xE9";
    fs::create_directories(odd);
    WriteBmp(odd / "a.bmp", test::SolidBitmap(640, 480, 230, 240, 250));
    StartProgram();
    auto* folders = Of<DirectoryListBox>("folderList");
    folders->setFolder(Pictures());
    // The list shows the folder name with its non-UTF-8 byte written out as the text "\xE9", so
    // the search uses that escaped form.
    const auto found = folders->findItems("caf\\xE9", Qt::MatchEndsWith);
    ASSERT_EQ(found.size(), 1);
    folders->setCurrentItem(found.front());
    // Return enters the folder, whose files then fill the file list.
    QTest::keyClick(folders, Qt::Key_Return);
    ClickFile("a.bmp");
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("\n").toStdString();
    // 640 × 480 × 3 + 54 = 921,654 bytes.
    EXPECT_EQ(Info().toStdString(), "640x480  стандарт  921.654 Байт");
    // A double click tries to add the file; the refusal is reported once, naming the folder, and
    // no row is added.
    DoubleClickFile("a.bmp");
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_.front().contains("caf\\xE9")) << errors_.front().toStdString();
    EXPECT_EQ(Rows(), 0);
}

TEST_F(PreviewTest, DamagedPictureIsNamedAndThePanelKeepsItsContent) {
    BrightPicture("a.bmp", 800, 600);
    // The file starts like a JPEG but has no picture after the start, so it fails only when
    // decoded.
    test::WriteBytes(Pictures() / "bad.jpg", "\xFF\xD8\xFF\xE0 this is no JPEG");
    StartProgram();
    ClickFile("a.bmp");
    const QString info = Info();
    const QImage shown = ThumbnailShown();
    ClickFile("bad.jpg");
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_.front().contains("bad.jpg")) << errors_.front().toStdString();
    // A failed preview leaves the info line and the thumbnail showing the last good picture.
    EXPECT_EQ(Info(), info);
    EXPECT_EQ(ThumbnailShown(), shown);
}

TEST_F(PreviewTest, EntryDoubleClickCompletesItsSizeOnceAndAGoneFileShowsNoPicture) {
    const std::string a = BrightPicture("a.bmp", 640, 480);
    StartProgram();
    // Both entries are loaded with size 0; the first double click fills in the real size, and the
    // second entry's file was never written.
    LoadList(a + "|B|0\r\n" + (Pictures() / "gone.bmp").string() + "|C|0\r\n");
    ASSERT_EQ(Rows(), 2);
    DoubleClickRow(0);
    EXPECT_EQ(Row(0)[3], "640x480");
    EXPECT_EQ(Info().toStdString(), "640x480  стандарт  921.654 Байт");
    // The size is completed in the model, not only in the row's text.
    EXPECT_EQ(Model().Pictures().At(0).sizeText, "640x480");

    DoubleClickRow(1);
    // For a missing file the thumbnail shows the no-picture image, but the info line keeps the
    // previous text, the size stays "0" and no error is reported.
    EXPECT_EQ(Thumbnail()->picture(), NoPictureImage());
    EXPECT_EQ(Info().toStdString(), "640x480  стандарт  921.654 Байт");
    EXPECT_EQ(Row(1)[3], "0");
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("\n").toStdString();
}

TEST_F(PreviewTest, FullScreenViewCoversTheScreenUntilClickedOrEsc) {
    BrightPicture("wide.bmp", 1300, 1000);
    // The desktop colour is read from the registry and fills the screen wherever the picture does
    // not reach.
    Reg().CreateKey(RegistryRoot::CurrentUser, kColoursKey);
    Reg().WriteString(RegistryRoot::CurrentUser, kColoursKey, "Background", "10 20 30");
    StartProgram();
    ClickFile("wide.bmp");
    Click(Thumbnail());
    ASSERT_TRUE(FullScreen().isVisible());
    EXPECT_EQ(FullScreen().geometry(), QRect(0, 0, 1024, 768));
    // (13, 0, 1012, 768) on the desktop colour.
    const QImage shown = FullScreenShown();
    EXPECT_EQ(Showing(shown, kBright, {{12, 384}, {13, 384}, {1011, 384}, {1012, 384}}),
              (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(shown.pixelColor(12, 0), QColor(10, 20, 30));

    // Return and Space leave the view open; only a click or Esc closes it.
    QTest::keyClick(&FullScreen(), Qt::Key_Return);
    QTest::keyClick(&FullScreen(), Qt::Key_Space);
    EXPECT_TRUE(FullScreen().isVisible());
    QTest::mouseClick(&FullScreen(), Qt::LeftButton, {}, {2, 2});
    EXPECT_FALSE(FullScreen().isVisible());
    Click(Thumbnail());
    ASSERT_TRUE(FullScreen().isVisible());
    QTest::keyClick(&FullScreen(), Qt::Key_Escape);
    EXPECT_FALSE(FullScreen().isVisible());
}

TEST_F(PreviewTest, DemonstrationLaysTheSelectedEntryOutByItsLetter) {
    // Patterned pictures, so that the pixel read back tells which part of the source landed where.
    const RasterBitmap pattern = test::PatternBitmap(300, 200);
    WriteBmp(Pictures() / "tile.bmp", pattern);
    const RasterBitmap large = test::PatternBitmap(1280, 1024);
    WriteBmp(Pictures() / "large.bmp", large);
    test::WriteBytes(Pictures() / "bad.jpg", "\xFF\xD8\xFF\xE0 this is no JPEG");
    StartProgram();
    const auto p = [this](const char* name) { return (Pictures() / name).string(); };
    LoadList(p("tile.bmp") + "|N|0\r\n" + p("large.bmp") + "|C|0\r\n" + p("bad.jpg") + "|S|0\r\n" +
             p("gone.bmp") + "|S|0\r\n");
    ASSERT_EQ(Rows(), 4);
    // Bitmap rows hold 3 bytes per pixel, and the third byte is taken as red.
    const auto at = [](const RasterBitmap& bitmap, int x, int y) {
        const std::uint8_t* pixel = bitmap.Row(y) + x * 3;
        return QColor(pixel[2], pixel[1], pixel[0]);
    };

    // With no entry selected, the demonstration opens no window.
    ShowDemonstration();  // nothing selected
    EXPECT_FALSE(FullScreen().isVisible());

    selectRow(0);
    ShowDemonstration();
    ASSERT_TRUE(FullScreen().isVisible());
    QImage shown = FullScreenShown();
    EXPECT_EQ(shown.pixelColor(0, 0), at(pattern, 0, 0));
    EXPECT_EQ(shown.pixelColor(299, 199), at(pattern, 299, 199));
    // Letter N repeats the 300 × 200 tile from the top-left corner: 1000 mod 300 = 100 and 700 mod
    // 200 = 100.
    EXPECT_EQ(shown.pixelColor(1000, 700), at(pattern, 100, 100));
    QTest::mouseClick(&FullScreen(), Qt::LeftButton);

    selectRow(1);
    ShowDemonstration();
    shown = FullScreenShown();
    // Letter C centres the 1280 × 1024 picture unscaled, so (1280 − 1024) / 2 = 128 and (1024 −
    // 768) / 2 = 128 are cut off; the screen's corner 1023,767 shows source pixel 1151,895.
    EXPECT_EQ(shown.pixelColor(0, 0), at(large, 128, 128));
    EXPECT_EQ(shown.pixelColor(1023, 767), at(large, 1151, 895));
    QTest::mouseClick(&FullScreen(), Qt::LeftButton);

    // A missing file is passed over silently, while a damaged one below is reported.
    selectRow(3);  // the file has gone: nothing happens
    ShowDemonstration();
    EXPECT_FALSE(FullScreen().isVisible());
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("\n").toStdString();

    selectRow(2);  // damaged: reported, and no window shows
    ShowDemonstration();
    EXPECT_FALSE(FullScreen().isVisible());
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_.front().contains("bad.jpg")) << errors_.front().toStdString();
}

}  // namespace
}  // namespace lumora
