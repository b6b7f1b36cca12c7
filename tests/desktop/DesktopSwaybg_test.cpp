// Wayland compositors without a wallpaper setting, shown through swaybg: sway run headless for real
// stands in for them (a wlroots compositor offering layer-shell), named as another compositor in
// XDG_CURRENT_DESKTOP and without its IPC socket, so that only the Wayland protocol and swaybg are
// used. grim reads each output back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "imaging/BmpReader.h"
#include "messages/UserMessages.h"
#include "platform/ChildProcess.h"
#include "platform/desktop/DesktopDetection.h"
#include "platform/desktop/SwaybgBackground.h"
#include "platform/desktop/WaylandOutputs.h"
#include "rotation/DesktopWallpaper.h"
#include "tests/support/DesktopServices.h"
#include "tests/support/HeadlessSway.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TwoMonitors.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// hyprpaper's socket as Hyprland's own wallpaper program offers it: each connection one command,
// answered "ok", or the refusal given for "wallpaper" commands.
class HyprpaperStandIn {
public:
    // Creates the parent folders, then binds and listens on a Unix socket at the given path; the
    // serving thread starts only when both succeed, so a failed bind or listen leaves Serving()
    // false and the destructor has nothing to join.
    explicit HyprpaperStandIn(const fs::path& socket)
        : listener_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        fs::create_directories(socket.parent_path());
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copies at most one byte less than sun_path holds, so the zero-initialised address keeps
        // its terminator; a longer path is cut short and the socket is bound under the shortened
        // name.
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(listener_, 4) == 0) {
            serving_ = std::thread([this] { Serve(); });
        }
    }
    // Shutting the listening socket down makes the blocked accept in Serve fail on Linux, so Serve
    // returns and the join can finish; the descriptor is closed only after the join, so the
    // serving thread never uses a closed descriptor.
    ~HyprpaperStandIn() {
        ::shutdown(listener_, SHUT_RDWR);
        if (serving_.joinable()) {
            serving_.join();
        }
        ::close(listener_);
    }
    // The serving thread holds this object's address, so copies are not allowed.
    HyprpaperStandIn(const HyprpaperStandIn&) = delete;
    HyprpaperStandIn& operator=(const HyprpaperStandIn&) = delete;

    bool Serving() const { return serving_.joinable(); }
    // The given answer replaces "ok" for every later command that starts with "wallpaper"; an
    // empty answer turns the refusal off again.
    void Refuse(std::string answer) {
        const std::lock_guard lock(mutex_);
        refusal_ = std::move(answer);
    }
    // The commands since the last call.
    std::vector<std::string> TakeCommands() {
        // The exchange happens under the lock, so a command recorded by the serving thread lands
        // either in this batch or in the next one, never in both or neither.
        const std::lock_guard lock(mutex_);
        return std::exchange(commands_, {});
    }

private:
    // Serves one command per connection: a single recv of up to 4096 bytes is recorded whole,
    // answered, and the connection is closed. A command longer than the buffer, or sent in several
    // writes, is recorded only in part.
    void Serve() {
        for (;;) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) {
                return;
            }
            char command[4096];
            const ssize_t got = ::recv(client, command, sizeof command, 0);
            std::string answer = "ok";
            {
                const std::lock_guard lock(mutex_);
                // A failed or empty read is recorded as an empty command, so each connection still
                // adds exactly one entry.
                commands_.emplace_back(command, got > 0 ? static_cast<std::size_t>(got) : 0);
                // The refusal is read under the same lock that Refuse takes, so a Refuse call from
                // the test thread applies to the next matching command.
                if (!refusal_.empty() && commands_.back().starts_with("wallpaper")) {
                    answer = refusal_;
                }
            }
            ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }

    // Descriptor shared by the constructor, Serve and the destructor.
    int listener_;
    std::thread serving_;
    // Guards commands_ and refusal_, which both the test thread and the serving thread touch.
    std::mutex mutex_;
    std::vector<std::string> commands_;
    std::string refusal_;
};

class DesktopSwaybgTest : public test::TempPrefixTest {
protected:
    // Headless sway with the two monitors of the several-monitor tests, its IPC hidden; false
    // (skipped) without sway, swaybg or grim.
    bool StartCompositor(const char* desktop) {
        if (test::MissingSwayTool()) {
            return false;
        }
        // Kept in a member so the later capture helpers can find sway's Wayland socket under the
        // same runtime folder.
        runtime_ = Work() / "runtime";
        auto started = test::StartHeadlessSway(runtime_, 2);
        if (started) {
            // Moved into the member so that sway outlives this method and keeps running for the
            // whole test.
            sway_.emplace(std::move(*started));
        }
        if (!sway_) {
            ADD_FAILURE() << "sway did not start";
            return false;
        }
        // Builds one swaymsg command from both monitors, e.g. "output HEADLESS-1 mode 150x90 pos 0
        // 0, output HEADLESS-2 mode 90x150 pos 150 0"; the primary monitor always becomes
        // HEADLESS-1.
        std::string layout;
        for (const Monitor& monitor : test::kTwoMonitors) {
            layout += (layout.empty() ? "" : ", ") + std::string("output HEADLESS-") +
                      (monitor.primary ? "1" : "2") + " mode " + std::to_string(monitor.width) +
                      "x" + std::to_string(monitor.height) + " pos " + std::to_string(monitor.x) +
                      " " + std::to_string(monitor.y);
        }
        // SWAYSOCK is given only to this child and is cleared from the test's environment
        // afterwards, so the code under test sees the Wayland socket and nothing else.
        EXPECT_TRUE(
            RunChildProcess({"swaymsg", layout}, 15s, {"SWAYSOCK=" + sway_->socket.string()})
                .Succeeded());
        environment_.Set("LUMORA_DESKTOP", std::nullopt);
        environment_.Set("SWAYSOCK", std::nullopt);
        environment_.Set("DISPLAY", std::nullopt);
        // The given name is the only hint at the desktop; DISPLAY is cleared just before, so no X
        // server is reached either.
        environment_.Set("XDG_CURRENT_DESKTOP", desktop);
        environment_.Set("WAYLAND_DISPLAY", sway_->wayland);
        environment_.Set("XDG_RUNTIME_DIR", runtime_.string());
        return true;
    }

    // Whether the output shows each probe that falls in it, within 10 s.
    bool Shows(const Monitor& monitor, const std::string& name,
               const std::vector<test::ScreenProbe>& probes, std::string& wrong) {
        // Eventually retries the capture until it matches or 10 s have passed; wrong keeps the
        // reason from the last failed attempt. The size is checked first because probe positions
        // are translated into the output's own frame.
        return test::Eventually(
            [&] {
                const test::GrimScreen screen =
                    test::Capture(runtime_, sway_->wayland, Work() / "output.ppm", name);
                if (screen.width != monitor.width || screen.height != monitor.height) {
                    wrong = "size " + std::to_string(screen.width) + "x" +
                            std::to_string(screen.height);
                    return false;
                }
                for (const test::ScreenProbe& probe : probes) {
                    // Probes are in layout coordinates: on HEADLESS-2 at x 150, probe (195,1)
                    // becomes (45,1), while on HEADLESS-1, which is 150 wide, the same probe falls
                    // outside and is skipped.
                    const int x = probe.x - monitor.x;
                    const int y = probe.y - monitor.y;
                    if (x < 0 || y < 0 || x >= monitor.width || y >= monitor.height) {
                        continue;
                    }
                    if (screen.At(x, y) != probe.colour) {
                        wrong = "at " + std::to_string(probe.x) + "," + std::to_string(probe.y) +
                                ": " + std::to_string(screen.At(x, y));
                        return false;
                    }
                }
                return true;
            },
            10s);
    }

    // The swaybg the backend last started.
    pid_t ShownBy() const {
        // Reads the pid from the file the swaybg backend names; a missing or unreadable file
        // leaves pid at 0.
        std::ifstream in(SwaybgBackground("test").ProcessFile());
        long pid = 0;
        in >> pid;
        return static_cast<pid_t>(pid);
    }

    test::ScopedEnvironment environment_;
    fs::path runtime_;
    std::optional<test::HeadlessSway> sway_;
};

TEST_F(DesktopSwaybgTest, TheCompositorTellsItsOutputsAndLayerShell) {
    if (!StartCompositor("wayfire")) {
        GTEST_SKIP() << "sway, swaybg or grim is not installed";
    }
    const WaylandSession session = ReadWaylandSession();
    EXPECT_TRUE(session.layerShell);
    // Outputs come back in layout order with the mode and position that StartCompositor set.
    ASSERT_EQ(session.outputs.size(), 2u);
    EXPECT_EQ(session.outputs[0], (Monitor{"HEADLESS-1", 0, 0, 150, 90, true}));
    EXPECT_EQ(session.outputs[1], (Monitor{"HEADLESS-2", 150, 0, 90, 150, false}));
    EXPECT_EQ(DetectSessionDesktop().kind, DesktopKind::Wlroots);
    // A desktop of another name that Lumora does not know, on the same compositor.
    environment_.Set("XDG_CURRENT_DESKTOP", "Newwm");
    // Classified by its session, the compositor is still wlroots; the name-based DetectDesktop
    // gives Unsupported for a name it does not know.
    EXPECT_EQ(DetectSessionDesktop().kind, DesktopKind::Wlroots);
    EXPECT_EQ(DetectDesktop().kind, DesktopKind::Unsupported);
}

// Each placement on two outputs of different shapes, one swaybg after the other: each output its
// own picture and mode, and the swaybg shown before ends once the new one has drawn.
TEST_F(DesktopSwaybgTest, EachOutputShowsItsOwnPlacementThroughOneSwaybg) {
    if (!StartCompositor("wayfire")) {
        GTEST_SKIP() << "sway, swaybg or grim is not installed";
    }
    // The previous case's swaybg pid; it is 0 for the first case, so no exit is awaited there.
    pid_t before = 0;
    for (const test::TwoMonitorCase& c : test::TwoMonitorCases()) {
        const fs::path folder = Work() / c.letter;
        fs::create_directories(folder);
        test::WriteTwoMonitorCase(c, folder);
        ASSERT_TRUE(ApplyDesktopWallpaper(*OpenRegistry())) << c.letter;
        for (std::size_t output = 0; output < test::kTwoMonitors.size(); ++output) {
            std::string wrong;
            EXPECT_TRUE(Shows(test::kTwoMonitors[output], "HEADLESS-" + std::to_string(output + 1),
                              c.probes, wrong))
                << c.letter << " on HEADLESS-" << output + 1 << ": " << wrong;
        }
        const pid_t now = ShownBy();
        EXPECT_GT(now, 0);
        // Each case must start a new swaybg rather than reuse the one already running.
        EXPECT_NE(now, before);
        if (before > 0) {
            // Signal 0 sends nothing; the call fails once the old process is gone.
            EXPECT_TRUE(test::Eventually([&] { return ::kill(before, 0) != 0; }, 10s))
                << "the swaybg shown before still runs";
        }
        before = now;
    }
}

// Hyprland with hyprpaper running: each output is handed a bitmap composed for it in its
// placement, and no swaybg is started beside hyprpaper. A refusal is named with hyprpaper's words.
TEST_F(DesktopSwaybgTest, HyprlandShowsEachOutputThroughItsHyprpaper) {
    if (!StartCompositor("Hyprland")) {
        GTEST_SKIP() << "sway, swaybg or grim is not installed";
    }
    environment_.Set("HYPRLAND_INSTANCE_SIGNATURE", "test_1_2");
    HyprpaperStandIn hyprpaper(runtime_ / "hypr" / "test_1_2" / ".hyprpaper.sock");
    ASSERT_TRUE(hyprpaper.Serving());
    for (const test::TwoMonitorCase& c : test::TwoMonitorCases()) {
        SCOPED_TRACE(c.letter);
        const fs::path folder = Work() / c.letter;
        fs::create_directories(folder);
        test::WriteTwoMonitorCase(c, folder);
        ASSERT_TRUE(ApplyDesktopWallpaper(*OpenRegistry()));
        const std::vector<std::string> commands = hyprpaper.TakeCommands();
        // One preload and one wallpaper command per output, plus a final "unload unused": 2 × 2 +
        // 1 = 5 for the two monitors.
        ASSERT_EQ(commands.size(), 2 * test::kTwoMonitors.size() + 1);
        EXPECT_EQ(commands.back(), "unload unused");
        for (std::size_t output = 0; output < test::kTwoMonitors.size(); ++output) {
            const Monitor& monitor = test::kTwoMonitors[output];
            const std::string name = "HEADLESS-" + std::to_string(output + 1);
            const auto shown =
                std::find_if(commands.begin(), commands.end(), [&](const std::string& command) {
                    return command.starts_with("wallpaper " + name + ",");
                });
            ASSERT_NE(shown, commands.end()) << name;
            // Everything after the first comma is the file, e.g. "wallpaper HEADLESS-1,/x/a.bmp"
            // gives "/x/a.bmp".
            const std::string file = shown->substr(shown->find(',') + 1);
            // The preload is searched only among the commands before the wallpaper command, so it
            // must come first.
            EXPECT_NE(std::find(commands.begin(), shown, "preload " + file), shown) << file;
            const RasterBitmap bitmap = ReadBmp(file);
            ASSERT_EQ(bitmap.Size(), (PictureSize{monitor.width, monitor.height})) << name;
            for (const test::ScreenProbe& probe : c.probes) {
                const int x = probe.x - monitor.x;
                const int y = probe.y - monitor.y;
                if (x < 0 || y < 0 || x >= monitor.width || y >= monitor.height) {
                    continue;
                }
                // Pixels are three bytes each, in blue, green, red order, and are recombined as
                // 0xRRGGBB to match probe colours; bytes 0, 0, 255 give 0xFF0000.
                const std::uint8_t* pixel = bitmap.Row(y) + 3 * x;
                EXPECT_EQ(std::uint32_t(pixel[2]) << 16 | std::uint32_t(pixel[1]) << 8 | pixel[0],
                          probe.colour)
                    << name << " at " << probe.x << "," << probe.y;
            }
        }
    }
    // A pid of 0 means no swaybg process file was written.
    EXPECT_EQ(ShownBy(), 0) << "a swaybg was started beside hyprpaper";

    // From now on every wallpaper command is answered with this text instead of "ok".
    hyprpaper.Refuse("wallpaper failed (no such monitor)");
    try {
        ApplyDesktopWallpaper(*OpenRegistry());
        FAIL() << "a refusal read as success";
    } catch (const Error& error) {
        EXPECT_EQ(error.Kind(), ErrorKind::HyprpaperRefused);
        EXPECT_NE(UserText(error).find("no such monitor"), std::string::npos) << UserText(error);
    }
}

TEST_F(DesktopSwaybgTest, WithoutSwaybgTheErrorNamesItsPackage) {
    if (!StartCompositor("labwc")) {
        GTEST_SKIP() << "sway, swaybg or grim is not installed";
    }
    const fs::path folder = Work() / "C";
    fs::create_directories(folder);
    test::WriteTwoMonitorCase(test::TwoMonitorCases().front(), folder);
    fs::create_directories(Work() / "empty");
    // PATH then names only an empty folder, so no swaybg can be found.
    environment_.Set("PATH", (Work() / "empty").string());
    try {
        ApplyDesktopWallpaper(*OpenRegistry());
        FAIL() << "shown without swaybg";
    } catch (const Error& error) {
        EXPECT_EQ(error.Kind(), ErrorKind::SwaybgMissing);
        const std::string text = UserText(error);
        EXPECT_NE(text.find("swaybg"), std::string::npos) << text;
        EXPECT_NE(text.find("labwc"), std::string::npos) << text;
        // The package name has to appear in quotes as well, not only the bare program name.
        EXPECT_NE(text.find("\"swaybg\""), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace lumora
