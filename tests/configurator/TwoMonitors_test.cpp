// Run on an X desktop of two monitors (tests/configurator/CMakeLists.txt): a 1024 x 768 primary
// and a 600 x 900 portrait one right of it, managed by openbox.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include "configurator/FullScreenWindow.h"
#include "configurator/MainWindow.h"
#include "configurator/widgets/FileListBox.h"
#include "configurator/widgets/PictureBox.h"
#include "configurator/widgets/ReportListView.h"
#include "imaging/BmpWriter.h"
#include "tests/configurator/LumosetTest.h"
#include "tests/configurator/TestDisplay.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

// Whether the middle column of the picture is the colour at each of the rows.
std::vector<bool> Showing(const QImage& shown, QColor colour, std::vector<int> rows) {
    std::vector<bool> showing;
    for (const int row : rows) {
        showing.push_back(shown.pixelColor(shown.width() / 2, row) == colour);
    }
    return showing;
}

class TwoMonitorsTest : public test::LumosetTest {
protected:
    void SetUp() override {
        LUMORA_SKIP_WITHOUT_WANTED_DESKTOP();
        LumosetTest::SetUp();
    }
    QScreen* ScreenAt(QPoint point) { return QGuiApplication::screenAt(point); }
    // Shown by a click, laid out by the window manager: waited for.
    void ExpectFullScreenOn(QRect monitor) {
        ASSERT_TRUE(FullScreen().isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return FullScreen().geometry() == monitor; }))
            << "at " << FullScreen().geometry().x() << "," << FullScreen().geometry().y() << " "
            << FullScreen().width() << "x" << FullScreen().height();
    }
    void CloseFullScreen() {
        QTest::mouseClick(&FullScreen(), Qt::LeftButton, {}, {2, 2});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !FullScreen().isVisible(); }));
    }
};

// "Resolution" stays the primary monitor's wherever the window is; the full-screen view and the
// demonstration cover the monitor that holds the main window, in its own size and shape.
TEST_F(TwoMonitorsTest, FullScreenPicturesCoverTheMonitorOfTheMainWindow) {
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    const QRect primary(0, 0, 1024, 768), portrait(1024, 0, 600, 900);
    const QColor bright(250, 240, 230);
    WriteBmp(Pictures() / "wide.bmp", test::SolidBitmap(1600, 900, 230, 240, 250));
    StartProgram();
    ASSERT_EQ(ScreenAt(Main().geometry().center())->geometry(), primary);
    EXPECT_EQ(Model().Target().width, 1024);
    EXPECT_EQ(Model().Target().height, 768);
    FileListBox& files = *Of<FileListBox>("fileList");
    QTest::mouseClick(files.viewport(), Qt::LeftButton, {},
                      files.visualItemRect(files.item(0)).center());

    // The 16:9 picture across the whole width: rows 96 to 671 of the primary monitor, 282 to 617 of
    // the portrait one.
    Click(Of<PictureBox>("thumbnail"));
    ExpectFullScreenOn(primary);
    QImage shown = FullScreen().grab().toImage();
    ASSERT_EQ(shown.size(), primary.size());
    EXPECT_EQ(Showing(shown, bright, {96, 671, 94, 673}),
              (std::vector<bool>{true, true, false, false}));
    CloseFullScreen();

    Main().move(portrait.topLeft() + QPoint(20, 40));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Main().screen()->geometry() == portrait; }));
    Click(Of<PictureBox>("thumbnail"));
    ExpectFullScreenOn(portrait);
    shown = FullScreen().grab().toImage();
    ASSERT_EQ(shown.size(), portrait.size());
    EXPECT_EQ(Showing(shown, bright, {282, 617, 280, 619}),
              (std::vector<bool>{true, true, false, false}));
    CloseFullScreen();

    // The demonstration of the picture placed «Лучший вид», loaded from a list file: fitted to the
    // portrait monitor, as the rotation composes it there.
    const std::filesystem::path list = Work() / "list.iml";
    test::WriteBytes(list, (Pictures() / "wide.bmp").string() + "|B|0\r\n");
    Main().setListFileQuestions(nullptr, [list](QWidget*, const QString&) {
        return QString::fromStdString(list.string());
    });
    Click(Of<QToolButton>("loadButton"));
    auto* pictures = Of<ReportListView>("pictureList");
    QTest::mouseClick(pictures->viewport(), Qt::LeftButton, {}, pictures->rowRect(0).center());
    Click(Of<QToolButton>("demonstrationButton"));
    ExpectFullScreenOn(portrait);
    shown = FullScreen().grab().toImage();
    EXPECT_EQ(Showing(shown, bright, {300, 600, 270, 630}),
              (std::vector<bool>{true, true, false, false}));
    CloseFullScreen();
    EXPECT_EQ(Model().Target().width, 1024);
}

}  // namespace
}  // namespace lumora
