// The logon runner as it stays in a session: a real lumora-logon on its own Xvfb, showing on the
// root window, its timer counting seconds.
#include "logon/SessionRunner.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/TextLines.h"
#include "configurator/model/RotationActivation.h"
#include "imaging/BmpWriter.h"
#include "messages/UserMessages.h"
#include "platform/ChildProcess.h"
#include "platform/DesktopValues.h"
#include "platform/PrefixLock.h"
#include "platform/desktop/SwaybgBackground.h"
#include "rotation/Settings.h"
#include "rotation/StateFile.h"
#include "tests/support/DesktopServices.h"
#include "tests/support/Environment.h"
#include "tests/support/HeadlessSway.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TwoMonitors.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kBinDir = LUMORA_BIN_DIR;
// Long enough for a step on a machine busy with other builds; only ever waited for in full when
// the test fails.
constexpr auto kPatience = 15s;

bool Eventually(const std::function<bool()>& condition) {
    return test::Eventually(condition, kPatience);
}

// Stands in for mutter's display configuration on the session bus: owns its name and says
// MonitorsChanged as mutter does after a new layout.
class DisplayConfigStandIn {
public:
    explicit DisplayConfigStandIn(const std::string& address) {
        bus_ = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        if (!bus_) {
            return;
        }
        GVariant* reply = g_dbus_connection_call_sync(
            bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", "org.gnome.Mutter.DisplayConfig", 4u),
            G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        guint32 answer = 0;
        if (reply) {
            g_variant_get(reply, "(u)", &answer);
            g_variant_unref(reply);
        }
        owned_ = answer == 1;  // DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER
    }
    ~DisplayConfigStandIn() { Leave(); }
    DisplayConfigStandIn(const DisplayConfigStandIn&) = delete;
    DisplayConfigStandIn& operator=(const DisplayConfigStandIn&) = delete;

    bool Owned() const { return owned_; }
    void SayMonitorsChanged() {
        g_dbus_connection_emit_signal(bus_, nullptr, "/org/gnome/Mutter/DisplayConfig",
                                      "org.gnome.Mutter.DisplayConfig", "MonitorsChanged", nullptr,
                                      nullptr);
        g_dbus_connection_flush_sync(bus_, nullptr, nullptr);
    }
    // As mutter leaves with the session.
    void Leave() {
        if (bus_) {
            g_dbus_connection_close_sync(bus_, nullptr, nullptr);
            g_object_unref(bus_);
            bus_ = nullptr;
        }
    }

private:
    GDBusConnection* bus_ = nullptr;
    bool owned_ = false;
};

// lumora-logon as the session starts it, with the test's environment.
class RunnerProcess : public test::RunningProgram {
public:
    explicit RunnerProcess(const fs::path& log)
        : RunningProgram({(kBinDir / "lumora-logon").string()}, log) {}
    std::optional<int> Exit() { return RunningProgram::Exit(kPatience); }
};

class SessionRunnerTest : public test::TempPrefixTest {
protected:
    // An X display of its own with the rotation on over three pictures of one colour each,
    // shown on the root window; false (test skipped) without Xvfb.
    bool StartSession(std::optional<test::VirtualDisplay> display, PictureSize size) {
        if (!display) {
            return false;
        }
        display_.emplace(std::move(*display));
        environment_.Set("DISPLAY", display_->name);
        environment_.Set("LUMORA_DESKTOP", "x11");
        environment_.Set("XDG_RUNTIME_DIR", Work().string());
        EnableOverColours(size, "C", {4, 4});
        return true;
    }
    // The rotation on over three pictures of one colour each, of the given size and placed as
    // `letter` says, for a screen of `screen`; the timer counts seconds.
    void EnableOverColours(PictureSize screen, const char* letter, PictureSize pictures) {
        environment_.Set(kIntervalInSecondsVariable, "1");
        std::vector<ScheduleSource> entries;
        for (const auto& [name, colour] : std::map<std::string, std::uint32_t>{
                 {"red.bmp", 0xFF0000}, {"green.bmp", 0x00FF00}, {"blue.bmp", 0x0000FF}}) {
            const fs::path path = Work() / name;
            WriteBmp(path,
                     test::SolidBitmap(pictures.width, pictures.height, std::uint8_t(colour),
                                       std::uint8_t(colour >> 8), std::uint8_t(colour >> 16)));
            fs::permissions(path, fs::perms::others_read, fs::perm_options::add);
            colours_[path.string()] = colour;
            entries.push_back({path.string(), letter});
        }
        windows_ = ReadWindowsDirectory(*registry_);
        std::mt19937 random(11);
        EXPECT_TRUE(EnableRotation(entries, {*registry_, windows_, kBinDir, screen}, random));
    }
    // The "active=" line of the state file.
    std::string Active() const { return LoadTextLines(StateFilePath(windows_)).front(); }
    // The colour of the picture the desktop values name.
    std::uint32_t CurrentColour() const {
        return colours_.at(
            registry_->ReadString(RegistryRoot::CurrentUser, kDesktopKey, "Wallpaper").value());
    }
    std::uint32_t Pixel(int x, int y, int width) const {
        return test::ReadRootWindow(display_->name).pixels[std::size_t(y * width + x)];
    }
    // Waits for the state file to name another line than `active`.
    bool Advances(const std::string& active) const {
        return Eventually([&] { return Active() != active; });
    }
    std::string RunnerLog() const { return fs::exists(log_) ? test::ReadBytes(log_) : ""; }
    void OutputThatAppearsIsShown(const char* desktop, bool swayIpc);

    // Headless sway in `runtime` with its outputs set by `outputs` (a swaymsg command), and the
    // session's variables naming it `desktop`; with `swayIpc` the session exports sway's socket
    // too. The test's folders are opened for sway's user. Nothing when sway did not start or
    // refused the outputs.
    std::optional<test::HeadlessSway> StartSwaySession(const fs::path& runtime, const char* desktop,
                                                       bool swayIpc, const std::string& outputs) {
        auto sway = test::StartHeadlessSway(runtime, 1);
        if (!sway) {
            return std::nullopt;
        }
        for (const fs::path& folder : {Work(), Prefix().parent_path()}) {
            fs::permissions(folder, fs::perms::others_exec | fs::perms::group_exec,
                            fs::perm_options::add);
        }
        if (!RunChildProcess({"swaymsg", outputs}, 15s, {"SWAYSOCK=" + sway->socket.string()})
                 .Succeeded()) {
            return std::nullopt;
        }
        environment_.Set("DISPLAY", std::nullopt);
        environment_.Set("LUMORA_DESKTOP", std::nullopt);
        environment_.Set("XDG_CURRENT_DESKTOP", desktop);
        environment_.Set("SWAYSOCK", swayIpc ? std::optional(sway->socket.string()) : std::nullopt);
        environment_.Set("WAYLAND_DISPLAY", sway->wayland);
        environment_.Set("XDG_RUNTIME_DIR", runtime.string());
        return sway;
    }

    test::ScopedEnvironment environment_;
    std::optional<test::VirtualDisplay> display_;
    std::unique_ptr<Registry> registry_ = OpenRegistry();
    std::string windows_;
    std::map<std::string, std::uint32_t> colours_;
    fs::path log_ = Work() / "runner.log";
};

// The interval counts from the last change, whoever made it; the pause holds the timer and the
// resume lets it go on; an interval removed stops it.
TEST_F(SessionRunnerTest, TheTimerChangesThePictureAndThePauseHoldsIt) {
    if (!StartSession(test::StartVirtualDisplay(16, 12), {16, 12})) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    WriteIntervalMinutes(*registry_, 1);  // seconds here
    const std::string enabled = Active();
    RunnerProcess runner(log_);
    ASSERT_TRUE(runner.Started());
    // The logon's step, then the timer's, each shown.
    ASSERT_TRUE(Advances(enabled)) << RunnerLog();
    const std::string afterLogon = Active();
    ASSERT_TRUE(Advances(afterLogon)) << RunnerLog();
    EXPECT_TRUE(Eventually([&] { return Pixel(8, 6, 16) == CurrentColour(); }));

    std::string held;
    {
        // Under the prefix's lock, so that no change is half done as the pause is set.
        const PrefixLock lock;
        WritePaused(*registry_, true);
        held = Active();
    }
    // Three intervals and more go by without a change.
    std::this_thread::sleep_for(3500ms);
    EXPECT_EQ(Active(), held);
    WritePaused(*registry_, false);
    EXPECT_TRUE(Advances(held)) << RunnerLog();

    // Without an interval the runner stays, but the picture changes no more.
    std::string last;
    {
        const PrefixLock lock;
        WriteIntervalMinutes(*registry_, 0);
        last = Active();
    }
    std::this_thread::sleep_for(2500ms);
    EXPECT_EQ(Active(), last);
    EXPECT_EQ(RunnerLog(), "");
}

// The runner's changes are made by a child: one that fails is reported in the runner's log with
// what went wrong, and the runner stays to make the next.
TEST_F(SessionRunnerTest, AChangeThatFailsIsReportedAndTheRunnerGoesOn) {
    if (!StartSession(test::StartVirtualDisplay(16, 12), {16, 12})) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    const std::string enabled = Active();
    RunnerProcess runner(log_);
    ASSERT_TRUE(runner.Started());
    ASSERT_TRUE(Advances(enabled)) << RunnerLog();

    // Every picture gone: the timer's change finds none it can show.
    for (const auto& [path, colour] : colours_) {
        fs::rename(path, path + ".away");
    }
    WriteIntervalMinutes(*registry_, 1);  // seconds here
    // Reported as the runner reports: the summary, the line and the picture passed over.
    const auto reported = [&] {
        const std::string log = RunnerLog();
        for (const auto& [path, colour] : colours_) {
            for (const char* line : {"1", "2", "3"}) {
                const std::string text =
                    UserMessages().Text(ReportText::TimedChangeFailed) + ": " +
                    UserMessages().Text(
                        ReportText::PassedOverLine,
                        {line, UserText(Error(ErrorKind::ScheduledPictureMissing, {path}))});
                if (log.find(text) != std::string::npos) {
                    return true;
                }
            }
        }
        return false;
    };
    ASSERT_TRUE(Eventually(reported)) << RunnerLog();
    EXPECT_EQ(runner.RunningProgram::Exit(0ms), std::nullopt) << RunnerLog();

    std::string restored;
    {
        // Under the prefix's lock: no change sees half of the pictures.
        const PrefixLock lock;
        for (const auto& [path, colour] : colours_) {
            fs::rename(path + ".away", path);
        }
        restored = Active();
    }
    ASSERT_TRUE(Advances(restored)) << RunnerLog();
    const std::string failures = RunnerLog();
    ASSERT_TRUE(Advances(Active())) << RunnerLog();
    EXPECT_TRUE(Eventually([&] { return Pixel(8, 6, 16) == CurrentColour(); }));
    EXPECT_EQ(RunnerLog(), failures);
}

// A second runner in the session leaves at once without a step; the first leaves when the X
// server goes, and one started after the rotation is off does its logon and leaves.
TEST_F(SessionRunnerTest, OneRunnerPerSessionLeavingWithTheSession) {
    if (!StartSession(test::StartVirtualDisplay(16, 12), {16, 12})) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    const std::string enabled = Active();
    RunnerProcess first(log_);
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(Advances(enabled)) << RunnerLog();
    const std::string afterLogon = Active();
    // The logon's show is over before the session ends.
    ASSERT_TRUE(Eventually([&] { return Pixel(8, 6, 16) == CurrentColour(); })) << RunnerLog();

    RunnerProcess second(log_);
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.Exit(), 0);
    EXPECT_EQ(Active(), afterLogon);  // the second did no step

    display_.reset();  // the session ends
    EXPECT_EQ(first.Exit(), 0) << RunnerLog();
}

TEST_F(SessionRunnerTest, TheRunnerLeavesWhenTheRotationIsSwitchedOff) {
    if (!StartSession(test::StartVirtualDisplay(16, 12), {16, 12})) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    const std::string enabled = Active();
    RunnerProcess runner(log_);
    ASSERT_TRUE(runner.Started());
    ASSERT_TRUE(Advances(enabled)) << RunnerLog();
    DisableRotation({*registry_, windows_, kBinDir, {16, 12}});
    EXPECT_EQ(runner.Exit(), 0) << RunnerLog();
}

// A monitor removed and added again: the current picture is shown again, centred on the monitors
// as they are, and the rotation stays where it was.
TEST_F(SessionRunnerTest, MonitorsThatComeAndGoAreShownWithoutAdvancing) {
    if (!test::ProgramAvailable("xrandr") ||
        !StartSession(test::StartTwoMonitorDisplay(),
                      {test::kTwoMonitorsWidth, test::kTwoMonitorsHeight})) {
        GTEST_SKIP() << "Xvfb or xrandr is not installed";
    }
    const int width = test::kTwoMonitorsWidth;
    const std::string enabled = Active();
    RunnerProcess runner(log_);
    ASSERT_TRUE(runner.Started());
    ASSERT_TRUE(Advances(enabled)) << RunnerLog();
    const std::string shown = test::ReadBytes(StateFilePath(windows_));
    const std::uint32_t colour = CurrentColour();
    // Centred on each monitor: the landscape one's centre (75, 45), the portrait one's (195, 75).
    ASSERT_TRUE(Eventually([&] { return Pixel(195, 75, width) == colour; }));
    EXPECT_EQ(Pixel(120, 75, width), 0u);

    const std::vector<std::string> display = {"DISPLAY=" + display_->name};
    ASSERT_TRUE(RunChildProcess({"xrandr", "--delmonitor", "HDMI-1"}, 15s, display).Succeeded());
    // One monitor left: the whole screen, the picture at its centre.
    EXPECT_TRUE(Eventually([&] { return Pixel(120, 75, width) == colour; })) << RunnerLog();
    EXPECT_EQ(Pixel(195, 75, width), 0u);

    ASSERT_TRUE(RunChildProcess({"xrandr", "--setmonitor", "HDMI-1", "90/24x150/40+150+0", "none"},
                                15s, display)
                    .Succeeded());
    EXPECT_TRUE(Eventually([&] { return Pixel(195, 75, width) == colour; })) << RunnerLog();
    EXPECT_EQ(Pixel(120, 75, width), 0u);
    EXPECT_EQ(test::ReadBytes(StateFilePath(windows_)), shown);
    EXPECT_EQ(RunnerLog(), "");
}

// An output that appears is shown the current picture composed for its own size, and the rotation
// stays where it was. Headless sway stands for the compositor, `desktop` the name the session
// gives it; without `swayIpc` the runner knows it only through the Wayland protocol. sway 1.7
// cannot take an output away while it runs (`output NAME disable` is accepted and changes nothing
// on the headless backend), so only an output that appears is tried: `create_output` adds
// HEADLESS-2, placed and sized by the configuration given beforehand.
void SessionRunnerTest::OutputThatAppearsIsShown(const char* desktop, bool swayIpc) {
    if (const auto missing = test::MissingSwayTool()) {
        GTEST_SKIP() << *missing << " is not installed";
    }
    const fs::path runtime = Work() / "runtime";
    // A landscape output, and a portrait one to come right of it.
    auto sway = StartSwaySession(
        runtime, desktop, swayIpc,
        "output HEADLESS-1 mode 150x90 pos 0 0, output HEADLESS-2 mode 90x150 pos 150 0");
    ASSERT_TRUE(sway) << "sway did not start";
    const std::vector<std::string> swaySocket = {"SWAYSOCK=" + sway->socket.string()};
    // «Лучший вид» of portrait pictures: the portrait output's own bitmap fills it; the landscape
    // one's, shown there as sway shows a new output the last picture, leaves its corners bare.
    EnableOverColours({150, 90}, "B", {90, 150});
    // "Wallpaper" names the composed bitmap: the colour is the one the first output shows.
    std::uint32_t colour = 0;
    const auto shows = [&](const std::string& output, std::vector<std::pair<int, int>> points) {
        const test::GrimScreen screen =
            test::Capture(runtime, sway->wayland, Work() / "output.ppm", output);
        return screen.width > 0 && std::all_of(points.begin(), points.end(), [&](auto point) {
                   return screen.At(point.first, point.second) == colour;
               });
    };

    const std::string enabled = Active();
    RunnerProcess runner(log_);
    ASSERT_TRUE(runner.Started());
    ASSERT_TRUE(Advances(enabled)) << RunnerLog();
    ASSERT_TRUE(Eventually([&] {
        for (const auto& [path, pictureColour] : colours_) {
            colour = pictureColour;
            if (shows("HEADLESS-1", {{75, 45}})) {
                return true;
            }
        }
        return false;
    })) << RunnerLog();
    // The state's bitmaps are composed anew for the layout; the line stays.
    const std::string shown = Active();

    ASSERT_TRUE(RunChildProcess({"swaymsg", "create_output"}, 15s, swaySocket).Succeeded());
    EXPECT_TRUE(Eventually([&] {
        return shows("HEADLESS-2", {{5, 5}, {45, 75}, {84, 144}});
    })) << RunnerLog();
    EXPECT_TRUE(shows("HEADLESS-1", {{75, 45}}));
    EXPECT_EQ(Active(), shown);
    EXPECT_EQ(RunnerLog(), "");
}

// sway 1.7 has no output events: the runner follows the workspace sway starts on the new output.
TEST_F(SessionRunnerTest, AnOutputThatAppearsOnSwayIsShownWithoutAdvancing) {
    OutputThatAppearsIsShown("sway", true);
}

// A compositor shown through swaybg: the Wayland registry announces the output.
TEST_F(SessionRunnerTest, AnOutputThatAppearsOnAWlrootsCompositorIsShownWithoutAdvancing) {
    OutputThatAppearsIsShown("wayfire", false);
}

// A file of /proc, empty once its process has gone.
std::string ProcFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The swaybg processes of a session (its runtime folder), those not yet ended.
std::vector<pid_t> SwaybgsOf(const fs::path& runtime) {
    std::vector<pid_t> found;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const std::string stat = ProcFile(entry.path() / "stat");
        const std::size_t name = stat.find(" (swaybg) ");
        if (name == std::string::npos || stat.compare(name + 10, 1, "Z") == 0) {
            continue;
        }
        const std::string environment = ProcFile(entry.path() / "environ");
        if (environment.find(std::string("XDG_RUNTIME_DIR=") + runtime.string() + '\0') !=
            std::string::npos) {
            found.push_back(static_cast<pid_t>(std::stol(pid)));
        }
    }
    return found;
}

// `lumora next` on a compositor shown through swaybg, while the runner stays: its swaybg takes
// the place of the runner's, which ends; the output shows the next picture, and one of the two
// pictures all along.
TEST_F(SessionRunnerTest, LumoraNextReplacesTheRunnersSwaybgWithoutAGap) {
    if (const auto missing = test::MissingSwayTool()) {
        GTEST_SKIP() << *missing << " is not installed";
    }
    const fs::path runtime = Work() / "runtime";
    auto sway =
        StartSwaySession(runtime, "wayfire", false, "output HEADLESS-1 mode 150x90 pos 0 0");
    ASSERT_TRUE(sway) << "sway did not start";
    EnableOverColours({150, 90}, "C", {150, 90});
    const fs::path processFile = SwaybgBackground("wayfire").ProcessFile();
    const auto shownBy = [&] {
        return fs::exists(processFile) ? std::stol(test::ReadBytes(processFile)) : 0L;
    };
    const auto centre = [&]() -> std::optional<std::uint32_t> {
        const test::GrimScreen screen =
            test::Capture(runtime, sway->wayland, Work() / "output.ppm", "HEADLESS-1");
        return screen.width > 0 ? std::optional(screen.At(75, 45)) : std::nullopt;
    };

    const std::string enabled = Active();
    RunnerProcess runner(log_);
    ASSERT_TRUE(runner.Started());
    ASSERT_TRUE(Advances(enabled)) << RunnerLog();
    ASSERT_TRUE(Eventually([&] { return centre() == CurrentColour(); })) << RunnerLog();
    const long runners = shownBy();
    ASSERT_EQ(SwaybgsOf(runtime), std::vector<pid_t>{pid_t(runners)});
    const std::uint32_t before = CurrentColour();

    const ProcessOutcome next = RunChildProcess({(kBinDir / "lumora").string(), "next"}, 60s);
    ASSERT_TRUE(next.Succeeded()) << next.errors;
    const std::uint32_t after = CurrentColour();
    ASSERT_NE(after, before);
    const long replacing = shownBy();
    EXPECT_NE(replacing, runners);
    // Until the runner's swaybg has gone, each look at the output finds one of the two pictures.
    std::vector<std::optional<std::uint32_t>> seen;
    EXPECT_TRUE(Eventually([&] {
        seen.push_back(centre());
        return SwaybgsOf(runtime) == std::vector<pid_t>{pid_t(replacing)} && seen.back() == after;
    })) << RunnerLog();
    for (const std::optional<std::uint32_t>& colour : seen) {
        EXPECT_TRUE(colour == before || colour == after)
            << (colour ? std::to_string(*colour) : "no capture");
    }
    EXPECT_EQ(shownBy(), replacing);
    EXPECT_EQ(runner.RunningProgram::Exit(0ms), std::nullopt);
    EXPECT_EQ(RunnerLog(), "");
}

// GNOME on Wayland: mutter's MonitorsChanged wakes the runner, which shows the current picture
// again without advancing; mutter leaving the bus ends the runner. The X display is XWayland's,
// whose layout does not change here: only the signal can have caused the show.
TEST_F(SessionRunnerTest, MutterSayingMonitorsChangedShowsAgainOnGnomeWayland) {
    if (!test::ProgramAvailable("gsettings") ||
        RunChildProcess({"gsettings", "list-schemas"})
                .output.find("org.gnome.desktop.background\n") == std::string::npos) {
        GTEST_SKIP() << "gsettings-desktop-schemas is not installed";
    }
    test::PrivateDesktopSession session;
    if (!session.HasBus() || !StartSession(test::StartVirtualDisplay(16, 12), {16, 12})) {
        GTEST_SKIP() << "dbus-daemon or Xvfb is not installed";
    }
    DisplayConfigStandIn mutter(test::EnvironmentText("DBUS_SESSION_BUS_ADDRESS").value_or(""));
    ASSERT_TRUE(mutter.Owned());
    environment_.Set("LUMORA_DESKTOP", std::nullopt);
    environment_.Set("XDG_CURRENT_DESKTOP", "GNOME");
    environment_.Set("XDG_SESSION_TYPE", "wayland");
    environment_.Set("WAYLAND_DISPLAY", "wayland-0");
    // The runner reads the keys back where dconf's service tells of its changes.
    environment_.Set("XDG_RUNTIME_DIR", session.RuntimeDir().string());
    const auto uri = [] {
        return RunChildProcess({"gsettings", "get", "org.gnome.desktop.background", "picture-uri"})
            .output;
    };
    const std::string before = uri();

    const std::string enabled = Active();
    RunnerProcess runner(log_);
    ASSERT_TRUE(runner.Started());
    ASSERT_TRUE(Advances(enabled)) << RunnerLog();
    ASSERT_TRUE(Eventually([&] { return uri() != before; })) << RunnerLog();
    // The logon shows after its step: its name, once the show is over.
    std::this_thread::sleep_for(1s);
    const std::string shown = uri();
    const std::string active = Active();

    mutter.SayMonitorsChanged();
    EXPECT_TRUE(Eventually([&] { return uri() != shown; })) << RunnerLog();
    EXPECT_EQ(Active(), active);
    mutter.Leave();
    EXPECT_EQ(runner.Exit(), 0) << RunnerLog();
    EXPECT_EQ(RunnerLog(), "");
}

}  // namespace
}  // namespace lumora
