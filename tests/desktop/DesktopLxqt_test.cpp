// LXQt's desktop is pcmanfm-qt's own: run here for real (--desktop --profile=lxqt) on Xvfb, with a
// session bus, a home and an empty Desktop folder of its own, and shown the wallpaper as a logon
// shows it (lumora-logon). What it draws is read back from the screen, what it keeps from its
// settings.conf.
#include <gtest/gtest.h>
#include <signal.h>

#include <optional>
#include <string>
#include <vector>

#include "imaging/BmpWriter.h"
#include "imaging/RasterBitmap.h"
#include "platform/ChildProcess.h"
#include "platform/desktop/QtIniText.h"
#include "tests/support/DesktopServices.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlack = 0x000000;  // pcmanfm-qt's background colour around a picture

// A placement as the desktop values give it, pcmanfm-qt's mode for it, and the pixels it shows
// of the 6 x 4 red and blue bitmap.
struct LxqtPlacement {
    const char* tile;
    const char* style;
    const char* mode;
    std::vector<test::ScreenProbe> probes;
};

std::vector<LxqtPlacement> Placements() {
    const int left = (kWidth - 6) / 2;
    const int top = (kHeight - 4) / 2;
    return {
        {"0", "0", "center", {{left, top, kRed}, {left + 5, top + 3, kBlue}, {0, 0, kBlack}}},
        {"1", "0", "tile", {{0, 0, kRed}, {3, 0, kBlue}, {6, 4, kRed}, {316, 7, kBlue}}},
        // Inside each half: the scaler blends the picture's middle.
        {"0",
         "2",
         "stretch",
         {{kWidth / 4, kHeight / 2, kRed}, {kWidth * 3 / 4, kHeight / 2, kBlue}, {0, 0, kRed}}},
    };
}

class DesktopLxqtTest : public test::TempPrefixTest {
protected:
    void SetUp() override {
        // CI installs it (scripts/install-deps.sh --tests): its absence is a failure here.
        ASSERT_TRUE(test::ProgramAvailable("pcmanfm-qt")) << "pcmanfm-qt is not installed";
        auto display = test::StartVirtualDisplay(kWidth, kHeight);
        ASSERT_TRUE(display) << "Xvfb did not start";
        display_.emplace(std::move(*display));
        const fs::path home = Work() / "home";
        // No icons on the desktop: nothing but the wallpaper on the screen.
        fs::create_directories(home / "Desktop");
        fs::create_directories(Work() / "runtime");
        fs::permissions(Work() / "runtime", fs::perms::owner_all);
        session_ = {"PATH=" + std::string(std::getenv("PATH")),
                    "HOME=" + home.string(),
                    "XDG_CONFIG_HOME=" + (home / ".config").string(),
                    "XDG_CACHE_HOME=" + (home / ".cache").string(),
                    "XDG_DATA_HOME=" + (home / ".local/share").string(),
                    "XDG_RUNTIME_DIR=" + (Work() / "runtime").string(),
                    "XDG_CURRENT_DESKTOP=LXQt",
                    "DISPLAY=" + display_->name};
        // Nothing on the bus but what the test starts: no installed desktop's notifications.
        test::WriteBusConfigWithoutServices(Work() / "bus.conf");
        auto bus = test::StartSessionBus(session_, Work() / "bus.conf");
        ASSERT_TRUE(bus) << "dbus-daemon did not start";
        bus_.emplace(std::move(*bus));
        session_.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus_->address);
        settings_ = home / ".config/pcmanfm-qt/lxqt/settings.conf";
        picture_ = Work() / "picture.bmp";
        test::WriteRedBlueBitmap(picture_);
    }

    // The desktop as LXQt's session starts it.
    void StartDesktop(const std::string& delay = "0") {
        auto desktop = test::StartInCleanEnvironment(
            {"sh", "-c", "sleep " + delay + " && exec pcmanfm-qt --desktop --profile=lxqt"},
            session_);
        ASSERT_TRUE(desktop);
        desktop_.emplace(std::move(*desktop));
    }

    // Whether the desktop owns its name on the bus, as it does from its start.
    bool DesktopRuns() {
        std::vector<std::string> command = {"env", "-i"};
        command.insert(command.end(), session_.begin(), session_.end());
        command.insert(command.end(),
                       {"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                        "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                        "string:org.pcmanfm.PCManFM"});
        return RunChildProcess(command).output.find("boolean true") != std::string::npos;
    }

    // The logon runner, as the session starts it.
    ProcessOutcome RunLogon(const std::string& wait = "20") {
        std::vector<std::string> command = {"env", "-i"};
        command.insert(command.end(), session_.begin(), session_.end());
        command.insert(
            command.end(),
            {"LUMORA_PREFIX=" + Prefix().string(), "LUMORA_DESKTOP_WAIT=" + wait, "LC_ALL=C.UTF-8",
             "LANG=en_US.UTF-8", (fs::path(LUMORA_BIN_DIR) / "lumora-logon").string()});
        return RunChildProcess(command);
    }

    // Waits, at most 10 s, until the screen shows the probes; the first wrong one otherwise.
    std::string Shown(const std::vector<test::ScreenProbe>& probes) {
        std::string wrong;
        test::Eventually(
            [&] {
                const ScreenImage screen = test::ReadRootWindow(display_->name);
                wrong.clear();
                for (const test::ScreenProbe& probe : probes) {
                    const std::uint32_t colour =
                        screen.pixels[std::size_t(probe.y) * std::size_t(screen.width) +
                                      std::size_t(probe.x)] &
                        0xFFFFFF;
                    if (colour != probe.colour && wrong.empty()) {
                        wrong = std::to_string(probe.x) + "," + std::to_string(probe.y) + ": " +
                                std::to_string(colour);
                    }
                }
                return wrong.empty();
            },
            10s);
        return wrong;
    }

    std::string Kept(std::string_view key) {
        return QtIniValue(test::ReadBytes(settings_), "Desktop", key).value_or("(none)");
    }

    // The one picture the show handed the desktop.
    std::string Handed() {
        const auto handed = test::FolderNames(Prefix() / "desktop");
        EXPECT_EQ(handed.size(), 1u);
        return handed.empty() ? "" : (Prefix() / "desktop" / handed.front()).string();
    }

    std::optional<test::VirtualDisplay> display_;
    std::optional<test::SessionBus> bus_;
    std::optional<test::BackgroundProcess> desktop_;
    std::vector<std::string> session_;
    fs::path settings_;
    fs::path picture_;
};

// Every placement, then the bitmap rewritten at the same path: pcmanfm-qt keeps a scaled copy of
// a stretched picture by its path, and must still show the new picture.
TEST_F(DesktopLxqtTest, EachPlacementIsShownAndKept) {
    StartDesktop();
    ASSERT_TRUE(test::Eventually([&] { return DesktopRuns(); }, 10s));
    for (const LxqtPlacement& c : Placements()) {
        test::WriteDesktopValuesOfTest(picture_, c.tile, c.style);
        const ProcessOutcome logon = RunLogon();
        ASSERT_TRUE(logon.Succeeded()) << c.mode << ": " << logon.errors;
        EXPECT_EQ(Shown(c.probes), "") << c.mode;
        EXPECT_EQ(Kept("Wallpaper"), Handed()) << c.mode;
        EXPECT_EQ(Kept("WallpaperMode"), c.mode);
    }
    RasterBitmap green(6, 4);
    green.Fill(0, 0, 6, 4, 0, 255, 0);
    WriteBmp(picture_, green);
    const ProcessOutcome logon = RunLogon();
    ASSERT_TRUE(logon.Succeeded()) << logon.errors;
    EXPECT_EQ(Shown({{0, 0, kGreen}, {kWidth / 2, kHeight / 2, kGreen}}), "");
    EXPECT_EQ(Kept("Wallpaper"), Handed());
}

// pcmanfm-qt started again (lxqt-session restarts it after a crash) reads its placement from
// settings.conf: the one shown last, not the one it started with.
TEST_F(DesktopLxqtTest, ThePlacementHoldsWhenTheDesktopStartsAgain) {
    StartDesktop();
    ASSERT_TRUE(test::Eventually([&] { return DesktopRuns(); }, 10s));
    const LxqtPlacement tiled = Placements()[1];
    test::WriteDesktopValuesOfTest(picture_, tiled.tile, tiled.style);
    const ProcessOutcome logon = RunLogon();
    ASSERT_TRUE(logon.Succeeded()) << logon.errors;
    ASSERT_EQ(Shown(tiled.probes), "");

    kill(-desktop_->Id(), SIGKILL);
    desktop_.reset();
    StartDesktop();
    EXPECT_EQ(Shown(tiled.probes), "");
    EXPECT_EQ(Kept("WallpaperMode"), "tile");
}

// pcmanfm-qt draws a mode only when it differs from the one it started with: a return to that one
// after another is still drawn, and kept when the desktop starts again.
TEST_F(DesktopLxqtTest, TheModeTheDesktopStartedWithIsDrawnAfterAnother) {
    test::WriteBytes(settings_, "[Desktop]\nWallpaperMode=stretch\n");
    StartDesktop();
    ASSERT_TRUE(test::Eventually([&] { return DesktopRuns(); }, 10s));
    for (const LxqtPlacement& c : {Placements()[0], Placements()[2]}) {
        test::WriteDesktopValuesOfTest(picture_, c.tile, c.style);
        const ProcessOutcome logon = RunLogon();
        ASSERT_TRUE(logon.Succeeded()) << c.mode << ": " << logon.errors;
        EXPECT_EQ(Shown(c.probes), "") << c.mode;
        EXPECT_EQ(Kept("Wallpaper"), Handed()) << c.mode;
    }
    kill(-desktop_->Id(), SIGKILL);
    desktop_.reset();
    StartDesktop();
    EXPECT_EQ(Shown(Placements()[2].probes), "");
}

// At a logon the runner may come before the desktop: it waits for pcmanfm-qt's name on the bus.
TEST_F(DesktopLxqtTest, TheLogonWaitsForTheDesktopStartedLate) {
    StartDesktop("2");
    const LxqtPlacement stretched = Placements()[2];
    test::WriteDesktopValuesOfTest(picture_, stretched.tile, stretched.style);
    const ProcessOutcome logon = RunLogon();
    ASSERT_TRUE(logon.Succeeded()) << logon.errors;
    EXPECT_EQ(Shown(stretched.probes), "");
    EXPECT_EQ(Kept("Wallpaper"), Handed());
    EXPECT_EQ(Kept("WallpaperMode"), "stretch");
}

// A desktop that never comes: the error names LXQt and what was waited for, nothing is handed.
TEST_F(DesktopLxqtTest, PastTheBoundTheErrorNamesTheDesktop) {
    test::WriteDesktopValuesOfTest(picture_, "0", "2");
    const ProcessOutcome logon = RunLogon("1");
    EXPECT_FALSE(logon.Succeeded());
    EXPECT_NE(logon.errors.find("LXQt"), std::string::npos) << logon.errors;
    EXPECT_NE(logon.errors.find("org.pcmanfm.PCManFM"), std::string::npos) << logon.errors;
    EXPECT_NE(logon.errors.find("[Desktop] Wallpaper"), std::string::npos) << logon.errors;
    EXPECT_TRUE(!fs::exists(Prefix() / "desktop") ||
                test::FolderNames(Prefix() / "desktop").empty());
}

}  // namespace
}  // namespace lumora
