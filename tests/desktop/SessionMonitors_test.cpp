// The session's monitors read from real servers: Xvfb with monitors set through RandR as xrandr
// sets them, Xvfb with none (and without RandR), headless sway with two outputs of different
// shapes, and servers that cannot be reached.
#include "platform/desktop/SessionMonitors.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/ChildProcess.h"
#include "tests/support/DesktopServices.h"
#include "tests/support/ErrorExpectations.h"
#include "tests/support/HeadlessSway.h"
#include "tests/support/MonitorPrinting.h"
#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

// A session's environment of only these variables.
EnvironmentLookup Environment(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const char* name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        return found == variables.end() ? std::nullopt : std::optional(found->second);
    };
}

const DetectedDesktop kPlainX11{DesktopKind::PlainX11, "DISPLAY", std::nullopt, ""};
const DetectedDesktop kSway{DesktopKind::Sway, "XDG_CURRENT_DESKTOP=\"sway\"", std::nullopt, ""};

// Work() holds sway's runtime folder and a socket name nobody listens on.
class SessionMonitorsTest : public test::TempPrefixTest {};

void RunSucceeding(const std::vector<std::string>& command,
                   const std::vector<std::string>& environment) {
    const ProcessOutcome outcome = RunChildProcess(command, std::nullopt, environment);
    ASSERT_TRUE(outcome.Succeeded()) << command.front() << ": " << ProcessFailure(outcome).what();
}

TEST_F(SessionMonitorsTest, X11RandrMonitorsLeftToRightWithThePrimaryOne) {
    if (!test::ProgramAvailable("xrandr")) {
        GTEST_SKIP() << "xrandr is not installed";
    }
    auto display = test::StartVirtualDisplay(3000, 1920);
    ASSERT_TRUE(display) << "Xvfb did not start";
    const std::vector<std::string> x = {"DISPLAY=" + display->name};
    // A portrait primary monitor right of a landscape one; the landscape one takes Xvfb's only
    // output, so that the screen itself is no longer a monitor of its own.
    RunSucceeding({"xrandr", "--setmonitor", "*portrait", "1080/286x1920/508+1920+0", "none"}, x);
    RunSucceeding({"xrandr", "--setmonitor", "landscape", "1920/508x1080/286+0+0", "screen"}, x);

    const std::vector<Monitor> expected = {{"landscape", 0, 0, 1920, 1080, false},
                                           {"portrait", 1920, 0, 1080, 1920, true}};
    EXPECT_EQ(SessionMonitors(kPlainX11, Environment({{"DISPLAY", display->name}})), expected);
    // The GNOME family, XFCE and KDE read the same monitors through X (XWayland under Wayland).
    for (const DesktopKind kind : {DesktopKind::Gnome, DesktopKind::Xfce, DesktopKind::Kde}) {
        EXPECT_EQ(SessionMonitors({kind, "", std::nullopt, ""},
                                  Environment({{"DISPLAY", display->name}})),
                  expected);
    }
}

TEST_F(SessionMonitorsTest, X11WithOneMonitorOrNoneIsTheScreenAsBefore) {
    struct Case {
        const char* what;
        std::vector<std::string> serverOptions;
        std::vector<std::string> xrandr;
        Monitor monitor;
    };
    const std::vector<Case> cases = {
        {"RandR's own monitor of the one output", {}, {}, {"screen", 0, 0, 1024, 768, true}},
        {"no RandR", {"-extension", "RANDR"}, {}, {"", 0, 0, 1024, 768, true}},
        // The root was painted whole before monitors were read, and still is.
        {"one monitor smaller than the screen",
         {},
         {"--setmonitor", "inner", "800/203x600/152+100+50", "screen"},
         {"inner", 0, 0, 1024, 768, true}},
    };
    for (const Case& c : cases) {
        auto display = test::StartVirtualDisplay(1024, 768, c.serverOptions);
        ASSERT_TRUE(display) << "Xvfb did not start: " << c.what;
        if (!c.xrandr.empty()) {
            if (!test::ProgramAvailable("xrandr")) {
                continue;
            }
            std::vector<std::string> command = {"xrandr"};
            command.insert(command.end(), c.xrandr.begin(), c.xrandr.end());
            RunSucceeding(command, {"DISPLAY=" + display->name});
        }
        EXPECT_EQ(SessionMonitors(kPlainX11, Environment({{"DISPLAY", display->name}})),
                  std::vector<Monitor>{c.monitor})
            << c.what;
    }
}

TEST_F(SessionMonitorsTest, SwayOutputsInPhysicalPixels) {
    for (const char* tool : {"sway", "swaymsg", "setpriv"}) {
        if (!test::ProgramAvailable(tool)) {
            GTEST_SKIP() << tool << " is not installed";
        }
    }
    auto sway = test::StartHeadlessSway(Work() / "runtime", 2);
    ASSERT_TRUE(sway) << "sway did not start";
    const std::vector<std::string> socket = {"SWAYSOCK=" + sway->socket.string()};
    // The second output portrait at scale 2: its layout rectangle is half its pixels.
    RunSucceeding({"swaymsg",
                   "output HEADLESS-1 mode 1920x1080 pos 0 0, output HEADLESS-2 mode 1080x1920 "
                   "scale 2 pos 1920 0"},
                  socket);

    EXPECT_EQ(SessionMonitors(kSway, Environment({{"SWAYSOCK", sway->socket.string()}})),
              (std::vector<Monitor>{{"HEADLESS-1", 0, 0, 1920, 1080, true},
                                    {"HEADLESS-2", 1920, 0, 1080, 1920, false}}));
}

TEST_F(SessionMonitorsTest, UnreadableMonitorsNameWhatFailed) {
    test::ExpectErrorNaming(
        [] {
            SessionMonitors(kPlainX11, Environment({{"DISPLAY", ":65000"}}));
        },
        "нет связи с дисплеем X \":65000\"");
    test::ExpectErrorNaming([] { SessionMonitors(kPlainX11, Environment({})); },
                            "не задан DISPLAY");
    if (test::ProgramAvailable("swaymsg")) {
        const std::string socket = (Work() / "no sway here").string();
        test::ExpectErrorNaming(
            [&] {
                SessionMonitors(kSway, Environment({{"SWAYSOCK", socket}}));
            },
            "Не удаётся узнать мониторы sway (swaymsg -t get_outputs): ");
    }
}

}  // namespace
}  // namespace lumora
