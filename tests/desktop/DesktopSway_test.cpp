// sway, run headless for real (as an unprivileged user when the tests run as root, since sway
// refuses root), shows the wallpaper through swaymsg; grim reads the screen back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "common/TextLines.h"
#include "imaging/BmpWriter.h"
#include "platform/ChildProcess.h"
#include "platform/DesktopValues.h"
#include "platform/Files.h"
#include "rotation/DesktopWallpaper.h"
#include "rotation/RotationStep.h"
#include "rotation/Settings.h"
#include "tests/support/DesktopServices.h"
#include "tests/support/HeadlessSway.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TwoMonitors.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

class DesktopSwayTest : public test::TempPrefixTest {
protected:
    void WriteValues(const fs::path& picture, const char* tile, const char* style) {
        test::WriteDesktopValuesOfTest(picture, tile, style);
    }

    // Headless sway with its two outputs laid out as the two monitors of the several-monitor
    // tests, HEADLESS-1 the landscape one, and the session pointing at it; nothing when a tool
    // is missing.
    std::optional<test::HeadlessSway> StartTwoOutputs() {
        if (test::MissingSwayTool()) {
            return std::nullopt;
        }
        auto sway = test::StartHeadlessSway(Work() / "runtime", 2);
        EXPECT_TRUE(sway) << "sway did not start";
        if (!sway) {
            return std::nullopt;
        }
        for (const fs::path& folder : {Work(), Prefix().parent_path()}) {
            fs::permissions(folder, fs::perms::others_exec | fs::perms::group_exec,
                            fs::perm_options::add);
        }
        std::string layout;
        for (const Monitor& monitor : test::kTwoMonitors) {
            layout += (layout.empty() ? "" : ", ") + std::string("output HEADLESS-") +
                      (monitor.primary ? "1" : "2") + " mode " + std::to_string(monitor.width) +
                      "x" + std::to_string(monitor.height) + " pos " + std::to_string(monitor.x) +
                      " " + std::to_string(monitor.y);
        }
        EXPECT_TRUE(RunChildProcess({"swaymsg", layout}, std::nullopt,
                                    {"SWAYSOCK=" + sway->socket.string()})
                        .Succeeded());
        environment_.Set("LUMORA_DESKTOP", std::nullopt);
        environment_.Set("XDG_CURRENT_DESKTOP", "sway");
        environment_.Set("SWAYSOCK", sway->socket.string());
        return sway;
    }

    // Waits, at most 10 s, until output `output` (0 or 1) shows the probes (layout coordinates;
    // colour 0 not checked: sway's own background lies around a centred picture); what was wrong
    // otherwise.
    std::string ShownOnOutput(const test::HeadlessSway& sway, std::size_t output,
                              const std::vector<test::ScreenProbe>& probes) {
        const Monitor& monitor = test::kTwoMonitors[output];
        const std::string name = "HEADLESS-" + std::to_string(output + 1);
        std::string wrong;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const test::GrimScreen screen =
                test::Capture(Work() / "runtime", sway.wayland, Work() / "output.ppm", name);
            wrong = screen.width == monitor.width && screen.height == monitor.height
                        ? ""
                        : name + ": size " + std::to_string(screen.width);
            for (const test::ScreenProbe& probe : probes) {
                const int x = probe.x - monitor.x;
                const int y = probe.y - monitor.y;
                if (!wrong.empty() || x < 0 || y < 0 || x >= monitor.width || y >= monitor.height ||
                    probe.colour == 0) {
                    continue;
                }
                if (screen.At(x, y) != probe.colour) {
                    wrong = name + " at " + std::to_string(probe.x) + "," +
                            std::to_string(probe.y) + ": " + std::to_string(screen.At(x, y));
                }
            }
            if (wrong.empty()) {
                return wrong;
            }
            std::this_thread::sleep_for(100ms);
        }
        return wrong;
    }

    // sway's command in its own runtime folder, which only its user may enter: as nobody when the
    // tests run as root, since sway refuses root; the test's folders are opened for that user.
    std::vector<std::string> SwayCommand(const fs::path& runtime) {
        fs::create_directories(runtime);
        std::vector<std::string> command = {"sway", "-c", "/dev/null"};
        if (geteuid() == 0) {
            EXPECT_EQ(chown(runtime.c_str(), 65534, 65534), 0);
            command.insert(command.begin(),
                           {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
        }
        fs::permissions(runtime, fs::perms::owner_all);
        for (const fs::path& folder : {Work(), Prefix().parent_path()}) {
            fs::permissions(folder, fs::perms::others_exec | fs::perms::group_exec,
                            fs::perm_options::add);
        }
        return command;
    }

    test::ScopedEnvironment environment_;
};

TEST_F(DesktopSwayTest, SwaymsgShowsEachPlacement) {
    if (const auto missing = test::MissingSwayTool()) {
        GTEST_SKIP() << *missing << " is not installed";
    }
    const fs::path runtime = Work() / "runtime";
    const std::vector<std::string> command = SwayCommand(runtime);
    auto sway = test::StartInCleanEnvironment(
        command, {"PATH=/usr/bin:/bin", "XDG_RUNTIME_DIR=" + runtime.string(),
                  "WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman"});
    ASSERT_TRUE(sway);
    fs::path socket;
    std::string wayland;
    for (int attempt = 0; attempt < 100 && (socket.empty() || wayland.empty()); ++attempt) {
        std::this_thread::sleep_for(100ms);
        for (const auto& name : test::FolderNames(runtime)) {
            if (name.starts_with("sway-ipc.")) {
                socket = runtime / name;
            } else if (name.starts_with("wayland-") && !name.ends_with(".lock")) {
                wayland = name;
            }
        }
    }
    ASSERT_FALSE(socket.empty()) << "sway did not start";
    environment_.Set("LUMORA_DESKTOP", std::nullopt);
    environment_.Set("XDG_CURRENT_DESKTOP", "sway");
    environment_.Set("SWAYSOCK", socket.string());

    // 6 x 4: red left half, blue right half.
    const fs::path picture = Work() / "red blue.bmp";
    test::WriteRedBlueBitmap(picture);
    fs::permissions(picture, fs::perms::others_read, fs::perm_options::add);

    const test::GrimScreen first = test::Capture(runtime, wayland, Work() / "screen.ppm");
    ASSERT_GT(first.width, 0) << "grim could not read the screen";
    const int left = (first.width - 6) / 2;
    const int top = (first.height - 4) / 2;
    const std::vector<test::PlacementCase> cases = {
        {"0", "0", {{left, top, kRed}, {left + 5, top + 3, kBlue}}},
        {"1", "0", {{0, 0, kRed}, {3, 0, kBlue}, {6, 4, kRed}, {9, 7, kBlue}}},
        // Inside each half: a smoothing scaler blends the picture's edges with the background.
        {"0",
         "2",
         {{first.width / 4, first.height / 2, kRed},
          {first.width * 3 / 4, first.height / 2, kBlue}}},
    };
    for (const auto& c : cases) {
        WriteValues(picture, c.tile, c.style);
        ASSERT_TRUE(ApplyDesktopWallpaper(*OpenRegistry()));
        // swaybg draws after swaymsg has answered: wait for the picture, at most 10 s.
        bool shown = false;
        test::GrimScreen screen;
        for (int attempt = 0; attempt < 100 && !shown; ++attempt) {
            screen = test::Capture(runtime, wayland, Work() / "screen.ppm");
            shown = screen.width == first.width && screen.height == first.height;
            for (const test::ScreenProbe& probe : c.probes) {
                shown = shown && screen.At(probe.x, probe.y) == probe.colour;
            }
            if (!shown) {
                std::this_thread::sleep_for(100ms);
            }
        }
        EXPECT_TRUE(shown) << "tile " << c.tile << " style " << c.style;
    }
}

// Two outputs of different shapes: each gets its own background (for B the bitmap made for its
// size), read back output by output.
TEST_F(DesktopSwayTest, EachOutputShowsItsOwnPlacement) {
    auto sway = StartTwoOutputs();
    if (!sway) {
        GTEST_SKIP() << "sway, swaymsg, swaybg, grim or setpriv is not installed";
    }
    for (const test::TwoMonitorCase& c : test::TwoMonitorCases()) {
        const fs::path folder = Work() / c.letter;
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::others_exec, fs::perm_options::add);
        test::WriteTwoMonitorCase(c, folder);
        for (const auto& name : test::FolderNames(folder)) {
            fs::permissions(folder / name, fs::perms::others_read, fs::perm_options::add);
        }
        ASSERT_TRUE(ApplyDesktopWallpaper(*OpenRegistry())) << c.letter;
        for (std::size_t output = 0; output < test::kTwoMonitors.size(); ++output) {
            EXPECT_EQ(ShownOnOutput(*sway, output, c.probes), "") << c.letter;
        }
    }
}

// With a picture of its own on each monitor, a step gives the landscape output its line stretched
// and the portrait one the next line «Лучший вид» composed for it.
TEST_F(DesktopSwayTest, EachOutputShowsItsOwnLineAfterAStep) {
    auto sway = StartTwoOutputs();
    if (!sway) {
        GTEST_SKIP() << "sway, swaymsg, swaybg, grim or setpriv is not installed";
    }
    test::WritePictureEachMonitorRotation(Work());
    auto registry = OpenRegistry();

    RunRotationStep(*registry);
    ASSERT_TRUE(ApplyDesktopWallpaper(*registry));
    EXPECT_EQ(ShownOnOutput(*sway, 0, {{1, 1, kRed}, {148, 88, kRed}}), "");
    // 75 x 150 in the middle of the portrait output.
    EXPECT_EQ(ShownOnOutput(*sway, 1, {{195, 1, kBlue}, {195, 148, kBlue}}), "");
}

// At a logon the runner may come before sway answers on its socket: it waits for it. sway makes
// its socket where SWAYSOCK says when that names no file yet, as a session that exports it does.
TEST_F(DesktopSwayTest, TheLogonWaitsForSwayStartedLate) {
    if (const auto missing = test::MissingSwayTool()) {
        GTEST_SKIP() << *missing << " is not installed";
    }
    const fs::path runtime = Work() / "runtime";
    std::vector<std::string> command = SwayCommand(runtime);
    const fs::path picture = Work() / "red blue.bmp";
    test::WriteRedBlueBitmap(picture);
    fs::permissions(picture, fs::perms::others_read, fs::perm_options::add);
    WriteValues(picture, "1", "0");

    const std::string socket = (runtime / "sway-ipc.sock").string();
    command.insert(command.begin(), {"sh", "-c", "sleep 2 && exec \"$@\"", "sway"});
    auto sway = test::StartInCleanEnvironment(
        command, {"PATH=/usr/bin:/bin", "XDG_RUNTIME_DIR=" + runtime.string(), "SWAYSOCK=" + socket,
                  "WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman"});
    ASSERT_TRUE(sway);
    const ProcessOutcome logon =
        RunChildProcess({"env", "-i", "PATH=" + std::string(std::getenv("PATH")),
                         "LUMORA_PREFIX=" + Prefix().string(), "XDG_CURRENT_DESKTOP=sway",
                         "SWAYSOCK=" + socket, "LUMORA_DESKTOP_WAIT=20", "LC_ALL=C.UTF-8",
                         (fs::path(LUMORA_BIN_DIR) / "lumora-logon").string()});
    ASSERT_TRUE(logon.Succeeded()) << logon.errors;

    std::string wayland;
    for (const auto& name : test::FolderNames(runtime)) {
        wayland = name.starts_with("wayland-") && !name.ends_with(".lock") ? name : wayland;
    }
    // Tiled from the top-left corner; swaybg draws after swaymsg has answered.
    EXPECT_TRUE(test::Eventually(
        [&] {
            const test::GrimScreen screen = test::Capture(runtime, wayland, Work() / "screen.ppm");
            return screen.width > 9 && screen.height > 7 && screen.At(0, 0) == kRed &&
                   screen.At(3, 0) == kBlue && screen.At(6, 4) == kRed && screen.At(9, 7) == kBlue;
        },
        10s));
}

// sway never answering: the error names sway and its socket.
TEST_F(DesktopSwayTest, PastTheBoundTheErrorNamesSwayAndItsSocket) {
    const fs::path picture = Work() / "red blue.bmp";
    test::WriteRedBlueBitmap(picture);
    WriteValues(picture, "1", "0");
    const std::string socket = (Work() / "sway-ipc.sock").string();
    const ProcessOutcome logon =
        RunChildProcess({"env", "-i", "PATH=" + std::string(std::getenv("PATH")),
                         "LUMORA_PREFIX=" + Prefix().string(), "XDG_CURRENT_DESKTOP=sway",
                         "SWAYSOCK=" + socket, "LUMORA_DESKTOP_WAIT=1", "LC_ALL=C.UTF-8",
                         (fs::path(LUMORA_BIN_DIR) / "lumora-logon").string()});
    EXPECT_FALSE(logon.Succeeded());
    EXPECT_NE(logon.errors.find("sway"), std::string::npos) << logon.errors;
    EXPECT_NE(logon.errors.find(socket), std::string::npos) << logon.errors;
}

}  // namespace
}  // namespace lumora
