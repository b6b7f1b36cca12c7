// The desktop's own slideshow while the rotation is on: Enable switches it off and remembers it,
// Disable switches back on what Enable switched off, through the desktops' real services on a
// private session bus (GSettings with dconf for Cinnamon, xfconfd for XFCE). Every test of this
// file shares one bus, as the process keeps its first bus connection.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "configurator/model/RotationActivation.h"
#include "logon/SlideshowsAtLogon.h"
#include "platform/ChildProcess.h"
#include "platform/desktop/DesktopDetection.h"
#include "rotation/Settings.h"
#include "tests/support/DesktopServices.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

constexpr char kCinnamonSchema[] = "org.cinnamon.desktop.background.slideshow";

// A command's output without the trailing line end; an empty text when it failed.
std::string Output(const std::vector<std::string>& command) {
    const ProcessOutcome outcome = RunChildProcess(command);
    EXPECT_TRUE(outcome.Succeeded()) << command.front() << ": " << outcome.errors;
    std::string text = outcome.output;
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

std::string Xfconf(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"xfconf-query", "-c", "xfce4-desktop"});
    return Output(arguments);
}

bool CinnamonInstalled() {
    const ProcessOutcome outcome = RunChildProcess({"gsettings", "list-schemas"});
    return outcome.Succeeded() &&
           ("\n" + outcome.output).find("\n" + std::string(kCinnamonSchema) + "\n") !=
               std::string::npos;
}

class DesktopSlideshowTest : public test::TempPrefixTest {
protected:
    static void SetUpTestSuite() { session_ = std::make_unique<test::PrivateDesktopSession>(); }
    static void TearDownTestSuite() { session_.reset(); }

    void SetUp() override {
        // dconf and xfconfd keep their files where the bus's services were started.
        desktop_.Set("XDG_CONFIG_HOME", session_->ConfigHome().string());
        desktop_.Set("LUMORA_DESKTOP", std::nullopt);
        if (!session_->HasBus()) {
            GTEST_SKIP() << "dbus-daemon is not installed";
        }
        registry_ = OpenRegistry();
        wall_ = test::WritePatternPicture(Work() / "wall.bmp");
    }

    ActivationContext Context() const {
        return {*registry_, ReadWindowsDirectory(*registry_), Work() / "bin", {64, 48}};
    }
    void Enable() {
        std::mt19937 random(7);
        ASSERT_TRUE(EnableRotation({{wall_, "N"}}, Context(), random));
    }
    void Disable() { DisableRotation(Context()); }

    test::ScopedEnvironment desktop_;
    std::unique_ptr<Registry> registry_;
    std::string wall_;

private:
    static std::unique_ptr<test::PrivateDesktopSession> session_;
};

std::unique_ptr<test::PrivateDesktopSession> DesktopSlideshowTest::session_;

// On before: off while the rotation is on (a second Enable changes nothing), on again after.
// Off before: off throughout. Left alone (LUMORA_DESKTOP=none): on throughout.
TEST_F(DesktopSlideshowTest, CinnamonSlideshowIsOffWhileTheRotationIsOn) {
    if (!CinnamonInstalled()) {
        GTEST_SKIP() << "cinnamon-desktop-data is not installed";
    }
    desktop_.Set("XDG_CURRENT_DESKTOP", "X-Cinnamon");
    const auto enabled = [] {
        return Output({"gsettings", "get", kCinnamonSchema, "slideshow-enabled"});
    };
    const struct {
        const char* before;
        const char* desktop;
        const char* whileOn;
    } cases[] = {{"true", nullptr, "false"}, {"false", nullptr, "false"}, {"true", "none", "true"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + (c.desktop ? " left alone" : ""));
        desktop_.Set("LUMORA_DESKTOP",
                     c.desktop ? std::optional<std::string>(c.desktop) : std::nullopt);
        Output({"gsettings", "set", kCinnamonSchema, "slideshow-enabled", c.before});
        Enable();
        EXPECT_EQ(enabled(), c.whileOn);
        Enable();
        EXPECT_EQ(enabled(), c.whileOn);
        Disable();
        EXPECT_EQ(enabled(), c.before);
        EXPECT_TRUE(ReadSwitchedOffSlideshows(*registry_).empty());
    }
}

// A slideshow switched on again while the rotation is on is switched off at the next logon, named
// once (the logon after finds it off) and still given back by Disable; with the rotation off a
// logon leaves it alone.
TEST_F(DesktopSlideshowTest, ASlideshowOnAgainIsSwitchedOffOnceAtLogon) {
    if (!CinnamonInstalled()) {
        GTEST_SKIP() << "cinnamon-desktop-data is not installed";
    }
    desktop_.Set("XDG_CURRENT_DESKTOP", "X-Cinnamon");
    const auto enabled = [] {
        return Output({"gsettings", "get", kCinnamonSchema, "slideshow-enabled"});
    };
    const auto logon = [&] { return SwitchOffSlideshowsAgain(*registry_, DetectDesktop()); };
    using Entries = std::vector<std::string>;
    Output({"gsettings", "set", kCinnamonSchema, "slideshow-enabled", "false"});
    Enable();
    EXPECT_EQ(logon(), Entries{});
    Output({"gsettings", "set", kCinnamonSchema, "slideshow-enabled", "true"});
    EXPECT_EQ(logon(), Entries{"cinnamon"});
    EXPECT_EQ(enabled(), "false");
    EXPECT_EQ(logon(), Entries{});
    EXPECT_EQ(ReadSwitchedOffSlideshows(*registry_), Entries{"cinnamon"});
    Disable();
    EXPECT_EQ(enabled(), "true");
    EXPECT_EQ(logon(), Entries{});
    EXPECT_EQ(enabled(), "true");
}

// Each backdrop (monitor and workspace) that cycled its pictures is off while the rotation is on
// and cycles again after; one that did not stays still.
TEST_F(DesktopSlideshowTest, XfceBackdropsStopCyclingWhileTheRotationIsOn) {
    if (!test::ProgramAvailable("xfconf-query")) {
        GTEST_SKIP() << "xfconf is not installed";
    }
    desktop_.Set("XDG_CURRENT_DESKTOP", "XFCE");
    const struct {
        std::string property;
        const char* before;
    } backdrops[] = {
        {"/backdrop/screen0/monitorVirtual-1/workspace0/backdrop-cycle-enable", "true"},
        {"/backdrop/screen0/monitorVirtual-1/workspace1/backdrop-cycle-enable", "false"},
        {"/backdrop/screen0/monitorHDMI-1/workspace0/backdrop-cycle-enable", "true"},
    };
    for (const auto& b : backdrops) {
        Xfconf({"-p", b.property, "-n", "-t", "bool", "-s", b.before});
    }
    Enable();
    Enable();
    for (const auto& b : backdrops) {
        EXPECT_EQ(Xfconf({"-p", b.property}), "false") << b.property;
    }
    Disable();
    for (const auto& b : backdrops) {
        EXPECT_EQ(Xfconf({"-p", b.property}), b.before) << b.property;
    }
}

}  // namespace
}  // namespace lumora
