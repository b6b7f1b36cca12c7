// Entry of the GUI tests: one application object for all of them, on the offscreen platform, or on
// an X desktop of their own when CTest asks for one.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ChildProcess.h"
#include "tests/configurator/TestDisplay.h"
#include "tests/support/WindowManager.h"

namespace lumora::test {

namespace {
std::string displayName;

// A 1024 x 768 primary monitor and a 600 x 900 portrait one right of it (RandR 1.5 monitors, as a
// laptop beside a turned screen reports them); the primary takes Xvfb's only output.
bool SplitIntoTwoMonitors(const std::string& display) {
    const auto setMonitor = [&](const std::string& name, const std::string& geometry,
                                const std::string& output) {
        return lumora::RunChildProcess({"xrandr", "--setmonitor", name, geometry, output},
                                       std::nullopt, {"DISPLAY=" + display})
            .Succeeded();
    };
    return setMonitor("portrait", "600/159x900/238+1024+0", "none") &&
           setMonitor("*primary", "1024/271x768/203+0+0", "screen");
}
}  // namespace

GuiPlatform WantedPlatform() {
    const char* wanted = std::getenv("LUMORA_TEST_X11");
    const std::string_view name = wanted != nullptr ? wanted : "";
    if (name == "openbox") {
        return GuiPlatform::Openbox;
    }
    return name == "openbox-two-monitors" ? GuiPlatform::OpenboxTwoMonitors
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
    if (WantedPlatform() == GuiPlatform::Openbox) {
        desktop = StartTestDesktop(1280, 1024);
    } else if (WantedPlatform() == GuiPlatform::OpenboxTwoMonitors) {
        desktop = StartTestDesktop(1624, 900);
        // Before the application connects: Qt reads the monitors once, at the start.
        if (desktop && !SplitIntoTwoMonitors(desktop->display.name)) {
            desktop.reset();
        }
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
