// Run with QT_SCALE_FACTOR=2 (set by tests/configurator/CMakeLists.txt): a desktop scaled to
// twice the size, where Qt counts half the physical pixels.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "common/Settings.h"
#include "configurator/StartUp.h"
#include "tests/configurator/LumosetTest.h"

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

}  // namespace
}  // namespace lumora
