// Entry of the GUI tests: one application object for all of them, on the offscreen platform, or on
// an X desktop of their own when CTest asks for one.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "tests/configurator/TestDisplay.h"
#include "tests/support/WindowManager.h"

namespace lumora::test {

namespace {
std::string displayName;
}

GuiPlatform WantedPlatform() {
    const char* wanted = std::getenv("LUMORA_TEST_X11");
    return wanted != nullptr && std::string_view(wanted) == "openbox" ? GuiPlatform::Openbox
                                                                      : GuiPlatform::Offscreen;
}

const std::string& TestDisplayName() {
    return displayName;
}

}  // namespace lumora::test

int main(int argc, char* argv[]) {
    using namespace lumora::test;
    // Started before the application, which connects to its display once; stopped after it.
    std::unique_ptr<TestDesktop> desktop;
    if (WantedPlatform() != GuiPlatform::Offscreen) {
        desktop = StartTestDesktop(1280, 1024);
    }
    if (desktop) {
        displayName = desktop->display.name;
        ::setenv("DISPLAY", displayName.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else if (std::getenv("QT_QPA_PLATFORM") == nullptr ||
               WantedPlatform() != GuiPlatform::Offscreen) {
        // Test discovery runs the executables without the test environment; a test wanting an X
        // desktop that could not be started skips, and needs an application all the same.
        ::setenv("QT_QPA_PLATFORM", LUMORA_OFFSCREEN_PLATFORM, 1);
    }
    QApplication application(argc, argv);
    QApplication::setStyle("Fusion");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
