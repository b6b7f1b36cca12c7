// KDE Plasma for real: plasmashell on Xvfb with a session bus and folders of its own, shown the
// wallpaper as a logon shows it (a rotation step, then the desktop bridge), read back from the
// shell's own configuration file and from the pixels it draws. One shell serves the tests of the
// file; plasma-workspace and plasma-desktop are installed for the tests (install-deps.sh
// --tests), so a missing plasmashell fails them.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/TextLines.h"
#include "imaging/BmpWriter.h"
#include "imaging/RasterBitmap.h"
#include "platform/Error.h"
#include "platform/desktop/DesktopDetection.h"
#include "platform/desktop/DesktopSlideshow.h"
#include "rotation/DesktopWallpaper.h"
#include "rotation/RotationStep.h"
#include "rotation/Settings.h"
#include "tests/support/DesktopServices.h"
#include "tests/support/PlasmaShell.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TwoMonitors.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// The quarters picture: 16 x 12, red and green over blue and white.
constexpr int kPictureWidth = 16;
constexpr int kPictureHeight = 12;

std::uint32_t QuarterColour(int x, int y, int width, int height) {
    const bool right = x >= width / 2;
    return y < height / 2 ? (right ? kGreen : kRed) : (right ? kWhite : kBlue);
}

void WriteQuarters(const fs::path& path) {
    RasterBitmap picture(kPictureWidth, kPictureHeight);
    picture.Fill(0, 0, 8, 6, 0, 0, 255);
    picture.Fill(8, 0, 16, 6, 0, 255, 0);
    picture.Fill(0, 6, 8, 12, 255, 0, 0);
    picture.Fill(8, 6, 16, 12, 255, 255, 255);
    WriteBmp(path, picture);
}

// The centre of each quarter of the rectangle: a smoothing scaler leaves them their colour.
std::vector<test::ScreenProbe> QuarterCentres(int left, int top, int width, int height) {
    std::vector<test::ScreenProbe> probes;
    for (const int y : {top + height / 4, top + height * 3 / 4}) {
        for (const int x : {left + width / 4, left + width * 3 / 4}) {
            probes.push_back({x, y, QuarterColour(x - left, y - top, width, height)});
        }
    }
    return probes;
}

// Tiled from the screen's centre, as QtQuick's Image tiles (Plasma 5's FillMode 3): a tile is
// centred on the screen; probes at the quarter centres of tiles all over the screen.
std::vector<test::ScreenProbe> TiledFromCentre() {
    const int originX = kWidth / 2 - kPictureWidth / 2;
    const int originY = kHeight / 2 - kPictureHeight / 2;
    std::vector<test::ScreenProbe> probes;
    for (const int x : {4, 44, 100, 156, 164, 300}) {
        for (const int y : {3, 60, 117, 123, 170}) {
            const int inX = ((x - originX) % kPictureWidth + kPictureWidth) % kPictureWidth;
            const int inY = ((y - originY) % kPictureHeight + kPictureHeight) % kPictureHeight;
            probes.push_back({x, y, QuarterColour(inX, inY, kPictureWidth, kPictureHeight)});
        }
    }
    return probes;
}

struct PlasmaCase {
    const char* letter;  // as in the schedule
    int fillMode;
    std::vector<test::ScreenProbe> probes;
};

std::vector<PlasmaCase> PlasmaCases() {
    const int left = (kWidth - kPictureWidth) / 2;
    const int top = (kHeight - kPictureHeight) / 2;
    std::vector<test::ScreenProbe> centred =
        QuarterCentres(left, top, kPictureWidth, kPictureHeight);
    return {
        {"C", 6, centred},
        {"N", 3, TiledFromCentre()},
        {"S", 0, QuarterCentres(0, 0, kWidth, kHeight)},
        // «Лучший вид»: a bitmap composed for the screen ("Resolution"), of the picture's shape.
        {"B", 6, QuarterCentres(0, 0, kWidth, kHeight)},
    };
}

std::string Uri(const fs::path& path) {
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    std::string text = uri ? uri : "";
    g_free(uri);
    return text;
}

class DesktopPlasmaTest : public test::TempPrefixTest {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<test::ScopedTempDir>();
        shell_ = std::make_unique<test::RealPlasmaShell>(folder_->Path(), kWidth, kHeight);
    }
    static void TearDownTestSuite() {
        shell_.reset();
        folder_.reset();
    }

    void SetUp() override {
        ASSERT_EQ(shell_->Problem(), "");
        UseSession(*shell_);
    }

    // The test's own programs see the session as a logon's autostart would.
    void UseSession(const test::RealPlasmaShell& shell) {
        environment_.Set("LUMORA_DESKTOP", std::nullopt);
        environment_.Set("XDG_CURRENT_DESKTOP", "KDE");
        environment_.Set("KDE_SESSION_VERSION", "5");
        environment_.Set("WAYLAND_DISPLAY", std::nullopt);
        environment_.Set("DISPLAY", shell.Display());
        environment_.Set("DBUS_SESSION_BUS_ADDRESS", shell.BusAddress());
    }

    static std::string Evaluate(const test::RealPlasmaShell& shell, const std::string& script) {
        std::string failure;
        const std::optional<std::string> printed = shell.Evaluate(script, &failure);
        EXPECT_TRUE(printed) << failure << "\n" << script;
        return printed.value_or("");
    }

    // The containment ids of the desktops on a screen.
    static std::vector<std::string> DesktopsOnScreens(const test::RealPlasmaShell& shell) {
        const std::string printed =
            Evaluate(shell,
                     "var all = desktops();\n"
                     "for (var i = 0; i < all.length; i++)\n"
                     "    if (all[i].screen >= 0) print(all[i].id + '\\n');");
        std::vector<std::string> ids;
        for (std::size_t at = 0; at < printed.size();) {
            const std::size_t end = printed.find('\n', at);
            ids.push_back(printed.substr(at, end - at));
            at = end == std::string::npos ? printed.size() : end + 1;
        }
        return ids;
    }

    // A desktop's entry as plasmashell wrote it into its configuration file.
    static std::string Kept(const test::RealPlasmaShell& shell, const std::string& group,
                            const std::string& key) {
        for (const std::string& entry : test::KdeConfigGroup(
                 shell.ConfigHome() / "plasma-org.kde.plasma.desktop-appletsrc", group)) {
            if (entry.starts_with(key + "=")) {
                return entry.substr(key.size() + 1);
            }
        }
        return "";
    }

    // The strips of the screen the panels take: probes there are passed over.
    static std::vector<std::array<int, 4>> PanelRectangles(const test::RealPlasmaShell& shell) {
        const std::string printed =
            Evaluate(shell,
                     "var all = panels();\n"
                     "for (var i = 0; i < all.length; i++)\n"
                     "    print(all[i].location + ' ' + all[i].height + '\\n');");
        std::vector<std::array<int, 4>> strips;  // left, top, right, bottom (exclusive)
        std::istringstream lines(printed);
        std::string location;
        int thickness = 0;
        while (lines >> location >> thickness) {
            // A margin for the panel's shadow.
            thickness += 8;
            if (location == "top") {
                strips.push_back({0, 0, kWidth, thickness});
            } else if (location == "bottom") {
                strips.push_back({0, kHeight - thickness, kWidth, kHeight});
            } else if (location == "left") {
                strips.push_back({0, 0, thickness, kHeight});
            } else {
                strips.push_back({kWidth - thickness, 0, kWidth, kHeight});
            }
        }
        return strips;
    }

    // Waits, at most 15 s, until the root window shows the probes outside the panels; what was
    // wrong otherwise.
    static std::string Drawn(const test::RealPlasmaShell& shell,
                             const std::vector<test::ScreenProbe>& probes) {
        const auto panels = PanelRectangles(shell);
        std::string wrong;
        int checked = 0;
        test::Eventually(
            [&] {
                const ScreenImage screen = test::ReadRootWindow(shell.Display());
                wrong.clear();
                checked = 0;
                for (const test::ScreenProbe& probe : probes) {
                    const bool underPanel =
                        std::any_of(panels.begin(), panels.end(), [&](const auto& r) {
                            return probe.x >= r[0] && probe.y >= r[1] && probe.x < r[2] &&
                                   probe.y < r[3];
                        });
                    if (underPanel) {
                        continue;
                    }
                    ++checked;
                    const std::uint32_t shown = screen.pixels.at(
                        std::size_t(probe.y) * std::size_t(screen.width) + std::size_t(probe.x));
                    if (shown != probe.colour && wrong.empty()) {
                        char text[96];
                        std::snprintf(text, sizeof text, "at %d,%d: %06X instead of %06X", probe.x,
                                      probe.y, shown, probe.colour);
                        wrong = text;
                    }
                }
                return wrong.empty();
            },
            15s);
        if (checked == 0) {
            return "every probe lies under a panel";
        }
        return wrong;
    }

    test::ScopedEnvironment environment_;
    static std::unique_ptr<test::ScopedTempDir> folder_;
    static std::unique_ptr<test::RealPlasmaShell> shell_;
};

std::unique_ptr<test::ScopedTempDir> DesktopPlasmaTest::folder_;
std::unique_ptr<test::RealPlasmaShell> DesktopPlasmaTest::shell_;

// A schedule of the one picture in every placement, stepped through as logons step: each step's
// picture is in every desktop's configuration, as the shell itself wrote it, and on the screen.
TEST_F(DesktopPlasmaTest, EveryPlacementIsKeptAndDrawn) {
    const fs::path picture = Work() / "quarters.bmp";
    WriteQuarters(picture);
    auto registry = OpenRegistry();
    const std::string windows = ReadWindowsDirectory(*registry);
    WriteStoredResolution(*registry, kWidth, kHeight);
    const std::vector<PlasmaCase> cases = PlasmaCases();
    std::vector<std::string> schedule;
    for (const PlasmaCase& c : cases) {
        schedule.push_back(picture.string() + "|" + c.letter);
    }
    SaveTextLines(ScheduleFilePath(windows), schedule);
    SaveTextLines(StateFilePath(windows), {"active=1"});
    const std::vector<std::string> desktops = DesktopsOnScreens(*shell_);
    ASSERT_FALSE(desktops.empty());

    for (const PlasmaCase& c : cases) {
        SCOPED_TRACE(c.letter);
        RunRotationStep(*registry);
        ASSERT_TRUE(ApplyDesktopWallpaper(*registry));
        const std::vector<std::string> handed = test::FolderNames(Prefix() / "desktop");
        ASSERT_EQ(handed.size(), 1u);
        const std::string image = Uri(Prefix() / "desktop" / handed.front());
        for (const std::string& id : desktops) {
            const std::string group = "[Containments][" + id + "]";
            EXPECT_TRUE(test::Eventually(
                [&] {
                    return Kept(*shell_, group, "wallpaperplugin") == "org.kde.image" &&
                           Kept(*shell_, group + "[Wallpaper][org.kde.image][General]", "Image") ==
                               image &&
                           Kept(*shell_, group + "[Wallpaper][org.kde.image][General]",
                                "FillMode") == std::to_string(c.fillMode);
                },
                10s))
                << "desktop " << id << ": "
                << Kept(*shell_, group + "[Wallpaper][org.kde.image][General]", "Image") << " "
                << Kept(*shell_, group + "[Wallpaper][org.kde.image][General]", "FillMode");
        }
        EXPECT_EQ(Drawn(*shell_, c.probes), "");
    }
}

// A desktop playing KDE's own slideshow is switched to the picture plugin while the rotation is
// on, remembered by its containment id, and given its slideshow back after; another is left
// alone.
TEST_F(DesktopPlasmaTest, SlideshowIsSwitchedOffAndBack) {
    const std::vector<std::string> desktops = DesktopsOnScreens(*shell_);
    ASSERT_FALSE(desktops.empty());
    const auto plugins = [&] {
        return Evaluate(*shell_,
                        "var all = desktops();\n"
                        "for (var i = 0; i < all.length; i++)\n"
                        "    if (all[i].screen >= 0) print(all[i].wallpaperPlugin + '\\n');");
    };
    std::string slideshows;
    for (std::size_t i = 0; i < desktops.size(); ++i) {
        slideshows += "org.kde.slideshow\n";
    }
    Evaluate(*shell_,
             "var all = desktops();\n"
             "for (var i = 0; i < all.length; i++)\n"
             "    if (all[i].screen >= 0) all[i].wallpaperPlugin = 'org.kde.slideshow';");
    ASSERT_EQ(plugins(), slideshows);

    const std::vector<std::string> entries = SwitchOffDesktopSlideshows(DetectDesktop());
    std::vector<std::string> expected;
    for (const std::string& id : desktops) {
        expected.push_back("kde:" + id);
    }
    EXPECT_EQ(entries, expected);
    std::string images;
    for (std::size_t i = 0; i < desktops.size(); ++i) {
        images += "org.kde.image\n";
    }
    EXPECT_EQ(plugins(), images);
    // Nothing more to switch off: a second Enable remembers nothing new.
    EXPECT_TRUE(SwitchOffDesktopSlideshows(DetectDesktop()).empty());

    // An entry of a desktop that is gone, and one not of KDE, are passed over.
    std::vector<std::string> remembered = entries;
    remembered.push_back("kde:9999");
    remembered.push_back("xfce:/backdrop/screen0/monitorscreen/workspace0/backdrop-cycle-enable");
    RestoreDesktopSlideshows(remembered);
    EXPECT_EQ(plugins(), slideshows);
    // Left as the other tests expect it.
    SwitchOffDesktopSlideshows(DetectDesktop());
}

// Without the shared shell: one of its own, shown while still starting.
class PlasmaStartingTest : public DesktopPlasmaTest {
protected:
    static void SetUpTestSuite() {}
    static void TearDownTestSuite() {}
    void SetUp() override {}
};

// A show made while plasmashell is still starting (its name not yet taken, then no desktop yet)
// waits for its desktop and is kept, within the wait's bound.
TEST_F(PlasmaStartingTest, ShowWaitsForAShellStillStarting) {
    test::ScopedTempDir folder;
    test::RealPlasmaShell starting(folder.Path(), kWidth, kHeight, false);
    ASSERT_EQ(starting.Problem(), "");
    UseSession(starting);
    environment_.Set("LUMORA_DESKTOP_WAIT", "60");
    const fs::path picture = Work() / "quarters.bmp";
    WriteQuarters(picture);
    test::WriteDesktopValuesOfTest(picture, "0", "2");
    ASSERT_TRUE(ApplyDesktopWallpaper(*OpenRegistry()));
    const std::vector<std::string> desktops = DesktopsOnScreens(starting);
    ASSERT_FALSE(desktops.empty());
    EXPECT_EQ(Drawn(starting, QuarterCentres(0, 0, kWidth, kHeight)), "");
}

// Two real screens (Xorg's dummy outputs) of different shapes: each screen's desktop is given its
// monitor's picture placed for it, read back from the shell's configuration and the screen. Plasma
// 5 tiles from each screen's centre, which the layout's tiled probes (from the corner) do not
// describe: the tiled placement is checked on one screen above.
TEST_F(PlasmaStartingTest, TwoScreensEachShowTheirMonitorsPicture) {
    test::ScopedTempDir folder;
    test::RealPlasmaShell shell(folder.Path());
    ASSERT_EQ(shell.Problem(), "");
    UseSession(shell);
    // The second screen's desktop may come a moment after the first's.
    ASSERT_TRUE(test::Eventually([&] { return DesktopsOnScreens(shell).size() == 2u; }, 30s));
    // Panels would hide most of screens this small.
    Evaluate(shell, "var all = panels(); for (var i = 0; i < all.length; i++) all[i].remove();");
    for (const test::TwoMonitorCase& c : test::TwoMonitorCases()) {
        if (std::string_view(c.letter) == "N") {
            continue;
        }
        SCOPED_TRACE(c.letter);
        const fs::path cases = Work() / c.letter;
        fs::create_directories(cases);
        test::WriteTwoMonitorCase(c, cases);
        ASSERT_TRUE(ApplyDesktopWallpaper(*OpenRegistry()));
        // Black lies outside every picture, where Plasma's own background or no screen shows.
        std::vector<test::ScreenProbe> coloured;
        for (const test::ScreenProbe& probe : c.probes) {
            if (probe.colour != 0) {
                coloured.push_back(probe);
            }
        }
        EXPECT_EQ(Drawn(shell, coloured), "");
    }
}

}  // namespace
}  // namespace lumora
