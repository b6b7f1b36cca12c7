// «Включить» shows the first picture at once, through the desktop bridge.
#include <gtest/gtest.h>

#include "imaging/BmpWriter.h"
#include "platform/Files.h"
#include "rotation/Settings.h"
#include "rotation/StateFile.h"
#include "tests/configurator/LumosetTest.h"
#include "tests/support/DesktopServices.h"

namespace lumora::test {
namespace {

// Fixture for «Включить»: each case sets its desktop variables through environment_ first and only
// then calls EnableRedTiled, which starts the program.
class DesktopEnable : public LumosetTest {
protected:
    // Adds a 4 x 4 red picture, tiled, and presses «Включить».
    void EnableRedTiled() {
        StartProgram();
        Click(Of<QToolButton>("optionsButton"));
        Click(Opt<QRadioButton>("alwaysTile"));
        Click(Opt<QToolButton>("acceptButton"));  // "N": tiled, the .bmp is its own wallpaper
        RasterBitmap red(4, 4);
        // Covers the whole 4 x 4 picture; the X11 case then expects 0xFF0000 at both ends of the
        // screen.
        red.Fill(0, 0, 4, 4, 0, 0, 255);
        WriteBmp(Pictures() / "red.bmp", red);
        DoubleClickFile("red.bmp");
        Click(Of<QToolButton>("enableButton"));
    }
    // Holds the variables the cases set for the program, DISPLAY and LUMORA_DESKTOP.
    ScopedEnvironment environment_;
};

TEST_F(DesktopEnable, TheRootWindowChangesAtOnceOnPlainX11) {
    // A 16 x 12 screen is filled by the tiled 4 x 4 picture, so its first and last pixels, 0 and
    // 191 of 192, are both red.
    auto display = StartVirtualDisplay(16, 12);
    if (!display) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    // Points the program at the virtual display and asks for the X11 bridge by name.
    environment_.Set("DISPLAY", display->name);
    environment_.Set("LUMORA_DESKTOP", "x11");
    EnableRedTiled();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("\n").toStdString();
    const ScreenImage root = ReadRootWindow(display->name);
    ASSERT_EQ(root.pixels.size(), 16u * 12u);
    EXPECT_EQ(root.pixels.front(), 0xFF0000u);
    EXPECT_EQ(root.pixels.back(), 0xFF0000u);
}

TEST_F(DesktopEnable, ABridgeFailureIsShownAndTheRotationStaysOn) {
    // An unknown bridge name: the one error shown must quote it as LUMORA_DESKTOP="amiga".
    environment_.Set("LUMORA_DESKTOP", "amiga");
    EnableRedTiled();
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_.front().contains("LUMORA_DESKTOP=\"amiga\""))
        << errors_.front().toStdString();
    // Showing the picture failed, yet the buttons and the existing state file show the rotation as
    // on.
    EXPECT_FALSE(Of<QToolButton>("enableButton")->isEnabled());
    EXPECT_TRUE(Of<QToolButton>("disableButton")->isEnabled());
    EXPECT_TRUE(FileExists(StateFilePath(Model().WindowsDirectory())));
}

}  // namespace
}  // namespace lumora::test
