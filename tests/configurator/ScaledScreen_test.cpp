// Run with QT_SCALE_FACTOR=2 (set by tests/configurator/CMakeLists.txt): a desktop scaled to
// twice the size, where Qt counts half the physical pixels.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <QTest>

#include "configurator/StartUp.h"
#include "configurator/widgets/FileListBox.h"
#include "configurator/widgets/PictureBox.h"
#include "imaging/BmpWriter.h"
#include "platform/DisplayResolution.h"
#include "rotation/Settings.h"
#include "tests/configurator/LumosetTest.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

using test::LumosetTest;

TEST_F(LumosetTest, ResolutionIsCountedInPhysicalPixelsOnAScaledDesktop) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
    SetDisplayValue("1,1");
    RefreshDisplayResolution();
    EXPECT_EQ(Reg().ReadString(RegistryRoot::LocalMachine, kDisplaySettingsKey, "Resolution"),
              "1024,768");
    StartProgram();
    EXPECT_EQ(Model().Target().width, 1024);
    EXPECT_EQ(Model().Target().height, 768);
}

// The full-screen view counts the screen in physical pixels and draws them one to one: a 1300 x
// 1000 picture lies at (13, 0, 1012, 768) of the 1024 x 768 physical screen.
TEST_F(LumosetTest, FullScreenViewDrawsPhysicalPixelsOnAScaledDesktop) {
    WriteBmp(Pictures() / "wide.bmp", test::SolidBitmap(1300, 1000, 230, 240, 250));
    StartProgram();
    FileListBox& files = *Of<FileListBox>("fileList");
    QTest::mouseClick(files.viewport(), Qt::LeftButton, {},
                      files.visualItemRect(files.item(0)).center());
    Click(Of<PictureBox>("thumbnail"));
    ASSERT_TRUE(FullScreen().isVisible());
    const QImage shown = FullScreen().grab().toImage();
    ASSERT_EQ(shown.size(), QSize(1024, 768));
    const QColor bright(250, 240, 230);
    EXPECT_NE(shown.pixelColor(12, 384), bright);
    EXPECT_EQ(shown.pixelColor(13, 384), bright);
    EXPECT_EQ(shown.pixelColor(1011, 384), bright);
    EXPECT_NE(shown.pixelColor(1012, 384), bright);
}

}  // namespace
}  // namespace lumora
