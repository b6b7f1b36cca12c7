#include "platform/desktop/DesktopBridge.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/TextLines.h"
#include "imaging/BmpWriter.h"
#include "imaging/ScreenComposition.h"
#include "platform/Error.h"
#include "platform/desktop/X11RootBackground.h"
#include "rotation/DesktopWallpaper.h"
#include "rotation/RotationStep.h"
#include "rotation/Settings.h"
#include "tests/support/DesktopServices.h"
#include "tests/support/ErrorExpectations.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TwoMonitors.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlack = 0x000000;

TEST(DesktopDetectionTest, FindsTheDesktopFromTheSession) {
    struct Case {
        std::map<std::string, std::string> environment;
        DesktopKind expected;
    };
    const std::vector<Case> cases = {
        {{{"XDG_CURRENT_DESKTOP", "GNOME"}, {"DISPLAY", ":0"}}, DesktopKind::Gnome},
        {{{"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}}, DesktopKind::Gnome},
        {{{"XDG_CURRENT_DESKTOP", "Budgie:GNOME"}}, DesktopKind::Gnome},
        {{{"XDG_CURRENT_DESKTOP", "Unity"}}, DesktopKind::Gnome},
        {{{"XDG_CURRENT_DESKTOP", "X-Cinnamon"}}, DesktopKind::Cinnamon},
        {{{"XDG_CURRENT_DESKTOP", "MATE"}}, DesktopKind::Mate},
        {{{"XDG_CURRENT_DESKTOP", "XFCE"}}, DesktopKind::Xfce},
        {{{"XDG_CURRENT_DESKTOP", "KDE"}}, DesktopKind::Kde},
        {{{"XDG_CURRENT_DESKTOP", "LXQt"}}, DesktopKind::Lxqt},
        {{{"XDG_CURRENT_DESKTOP", "sway"}}, DesktopKind::Sway},
        {{{"SWAYSOCK", "/run/sway.sock"}, {"WAYLAND_DISPLAY", "wayland-1"}}, DesktopKind::Sway},
        {{{"DESKTOP_SESSION", "xfce"}}, DesktopKind::Xfce},
        {{{"DISPLAY", ":5"}}, DesktopKind::PlainX11},
        {{{"XDG_CURRENT_DESKTOP", "i3"}, {"DISPLAY", ":0"}}, DesktopKind::PlainX11},
        // A desktop we do not know draws its own background over the root window.
        {{{"XDG_CURRENT_DESKTOP", "LXDE"}, {"DISPLAY", ":0"}}, DesktopKind::Unsupported},
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, DesktopKind::Unsupported},
        {{{"XDG_CURRENT_DESKTOP", "i3"}}, DesktopKind::Unsupported},  // no display to paint
        {{}, DesktopKind::Unsupported},
        // LUMORA_DESKTOP chooses, over whatever the session says.
        {{{"LUMORA_DESKTOP", "none"}, {"XDG_CURRENT_DESKTOP", "GNOME"}}, DesktopKind::None},
        {{{"LUMORA_DESKTOP", "x11"}, {"XDG_CURRENT_DESKTOP", "GNOME"}}, DesktopKind::PlainX11},
        {{{"LUMORA_DESKTOP", "XFCE"}}, DesktopKind::Xfce},
        {{{"LUMORA_DESKTOP", "amiga"}, {"DISPLAY", ":0"}}, DesktopKind::Unsupported},
    };
    for (const auto& c : cases) {
        const auto detected = DetectDesktop([&](const char* name) -> std::optional<std::string> {
            if (auto found = c.environment.find(name); found != c.environment.end()) {
                return found->second;
            }
            return std::nullopt;
        });
        std::string shown;
        for (const auto& [name, value] : c.environment) {
            shown += name + "=" + value + " ";
        }
        EXPECT_EQ(detected.kind, c.expected) << shown;
    }
}

TEST(DesktopDetectionTest, AnUnservedDesktopIsNamedInTheError) {
    const auto lxde = DetectDesktop([](const char* name) -> std::optional<std::string> {
        if (std::string_view(name) == "XDG_CURRENT_DESKTOP") {
            return "LXDE";
        }
        return std::nullopt;
    });
    test::ExpectErrorNaming(
        [&] {
            MakeDesktopBackend(lxde, {PaintScreen, {}, {}});
        },
        "XDG_CURRENT_DESKTOP=\"LXDE\"");
}

TEST(WallpaperPlacementTest, TileThenStyleDecideThePlacement) {
    struct Case {
        const char* tile;
        const char* style;
        WallpaperPlacement expected;
    };
    for (const Case& c : std::vector<Case>{{"1", "0", WallpaperPlacement::Tiled},
                                           {"1", "2", WallpaperPlacement::Tiled},
                                           {"0", "2", WallpaperPlacement::Stretched},
                                           {"", "2", WallpaperPlacement::Stretched},
                                           {"0", "0", WallpaperPlacement::Centred},
                                           {"", "", WallpaperPlacement::Centred},
                                           {"0", "6", WallpaperPlacement::Centred},
                                           {"yes", "10", WallpaperPlacement::Centred}}) {
        EXPECT_EQ(PlacementOf(c.tile, c.style), c.expected) << c.tile << " / " << c.style;
    }
}

class DesktopBridgeTest : public test::TempPrefixTest {
protected:
    DesktopBridgeTest() { environment_.Set("LUMORA_DESKTOP", std::nullopt); }

    void WriteValues(const fs::path& picture, const char* tile, const char* style) {
        test::WriteDesktopValuesOfTest(picture, tile, style);
    }
    // An X display of two RandR monitors of different shapes, as the session's only desktop;
    // without shared memory unless `sharedMemory`.
    std::optional<test::VirtualDisplay> StartPlainX11OnTwoMonitors(bool sharedMemory = true) {
        auto display = sharedMemory ? test::StartTwoMonitorDisplay()
                                    : test::StartTwoMonitorDisplay({"-extension", "MIT-SHM"});
        if (display) {
            environment_.Set("DISPLAY", display->name);
            for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "WAYLAND_DISPLAY"}) {
                environment_.Set(name, std::nullopt);
            }
        }
        return display;
    }
    test::ScopedEnvironment environment_;
};

TEST_F(DesktopBridgeTest, AMissingPictureIsNamedAndNothingIsShown) {
    const fs::path missing = Work() / "gone.bmp";
    WriteValues(missing, "0", "0");
    environment_.Set("XDG_CURRENT_DESKTOP", "GNOME");
    test::ExpectErrorNaming([] { ApplyDesktopWallpaper(*OpenRegistry()); }, missing.string());
    EXPECT_FALSE(fs::exists(Prefix() / "desktop") && !fs::is_empty(Prefix() / "desktop"));
}

TEST_F(DesktopBridgeTest, NoWallpaperValueShowsNothing) {
    environment_.Set("XDG_CURRENT_DESKTOP", "LXDE");  // not even detection is needed
    EXPECT_FALSE(ApplyDesktopWallpaper(*OpenRegistry()));
}

// Plain X11 under Xvfb: the root window shows each placement, on one screen and on two monitors,
// read back pixel by pixel; once with the pixels handed over in shared memory, once (as to a
// remote display) over the connection.
class PlainX11 : public DesktopBridgeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PlainX11, PaintsTheRootWindowForEachPlacement) {
    auto display = GetParam() ? test::StartVirtualDisplay(16, 12)
                              : test::StartVirtualDisplay(16, 12, {"-extension", "MIT-SHM"});
    if (!display) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    environment_.Set("DISPLAY", display->name);
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "WAYLAND_DISPLAY"}) {
        environment_.Set(name, std::nullopt);
    }
    const fs::path picture = Work() / "red blue.bmp";
    test::WriteRedBlueBitmap(picture);

    const std::vector<test::PlacementCase> cases = {
        // Centred: the 6 x 4 picture at (5, 4) on black.
        {"0",
         "0",
         {{5, 4, kRed},
          {7, 7, kRed},
          {8, 4, kBlue},
          {10, 7, kBlue},
          {4, 4, kBlack},
          {11, 4, kBlack},
          {5, 3, kBlack},
          {5, 8, kBlack}}},
        // Tiled from the top-left corner.
        {"1",
         "0",
         {{0, 0, kRed},
          {3, 0, kBlue},
          {6, 0, kRed},
          {9, 5, kBlue},
          {12, 11, kRed},
          {15, 11, kBlue}}},
        // Stretched over the whole screen.
        {"0", "2", {{0, 0, kRed}, {4, 11, kRed}, {11, 0, kBlue}, {15, 11, kBlue}}},
    };
    for (const auto& c : cases) {
        WriteValues(picture, c.tile, c.style);
        ASSERT_TRUE(ApplyDesktopWallpaper(*OpenRegistry()));
        EXPECT_TRUE(test::RootPixmapAnnounced(display->name));
        const ScreenImage root = test::ReadRootWindow(display->name);
        ASSERT_EQ(root.pixels.size(), 16u * 12u);
        for (const test::ScreenProbe& probe : c.probes) {
            EXPECT_EQ(root.pixels[std::size_t(probe.y) * 16 + std::size_t(probe.x)], probe.colour)
                << "tile " << c.tile << " style " << c.style << " at " << probe.x << "," << probe.y;
        }
    }

    // The same path with new content shows the new content.
    WriteBmp(picture, [] {
        RasterBitmap green(6, 4);
        green.Fill(0, 0, 6, 4, 0, 255, 0);
        return green;
    }());
    ASSERT_TRUE(ApplyDesktopWallpaper(*OpenRegistry()));
    EXPECT_EQ(test::ReadRootWindow(display->name).pixels[0], kGreen);
}

// Two RandR monitors of different shapes: each monitor's rectangle of the root shows the picture
// placed for that monitor (for B the bitmap made for its size), black outside them.
TEST_P(PlainX11, PaintsEachMonitorItsOwnPlacement) {
    const auto display = StartPlainX11OnTwoMonitors(GetParam());
    if (!display) {
        GTEST_SKIP() << "Xvfb or xrandr is not installed";
    }
    for (const test::TwoMonitorCase& c : test::TwoMonitorCases()) {
        const fs::path folder = Work() / c.letter;
        fs::create_directories(folder);
        test::WriteTwoMonitorCase(c, folder);
        ASSERT_TRUE(ApplyDesktopWallpaper(*OpenRegistry())) << c.letter;
        EXPECT_TRUE(test::RootPixmapAnnounced(display->name));
        const ScreenImage root = test::ReadRootWindow(display->name);
        ASSERT_EQ(root.width, test::kTwoMonitorsWidth);
        ASSERT_EQ(root.pixels.size(), std::size_t(root.width) * std::size_t(root.height));
        for (const test::ScreenProbe& probe : c.probes) {
            EXPECT_EQ(
                root.pixels[std::size_t(probe.y) * std::size_t(root.width) + std::size_t(probe.x)],
                probe.colour)
                << c.letter << " at " << probe.x << "," << probe.y;
        }
    }
}

// A rotation step of a «Лучший вид» line on the two monitors, then the bridge: each monitor shows
// the bitmap the step composed for its size, the tall picture fitted to its full height.
TEST_F(DesktopBridgeTest, PlainX11ShowsTheBitmapsAStepComposedForEachMonitor) {
    const auto display = StartPlainX11OnTwoMonitors();
    if (!display) {
        GTEST_SKIP() << "Xvfb or xrandr is not installed";
    }
    const fs::path picture = Work() / "tall.bmp";
    WriteBmp(picture, test::SolidBitmap(30, 60, 0, 0, 255));
    auto registry = OpenRegistry();
    const std::string windows = ReadWindowsDirectory(*registry);
    WriteStoredResolution(*registry, 150, 90);
    SaveTextLines(ScheduleFilePath(windows), {picture.string() + "|B"});
    SaveTextLines(StateFilePath(windows), {"active=1"});
    RunRotationStep(*registry);
    ASSERT_TRUE(ApplyDesktopWallpaper(*registry));

    const ScreenImage root = test::ReadRootWindow(display->name);
    ASSERT_EQ(root.width, test::kTwoMonitorsWidth);
    const auto at = [&](int x, int y) {
        return root.pixels[std::size_t(y) * std::size_t(root.width) + std::size_t(x)];
    };
    // 45 x 90 in the middle of the landscape monitor, 75 x 150 in the middle of the portrait one;
    // the landscape bitmap centred there instead would leave its top black.
    EXPECT_EQ(at(75, 0), kRed);
    EXPECT_EQ(at(75, 89), kRed);
    EXPECT_EQ(at(40, 45), kBlack);
    EXPECT_EQ(at(195, 0), kRed);
    EXPECT_EQ(at(195, 149), kRed);
    EXPECT_EQ(at(155, 75), kBlack);
}

// With a picture of its own on each monitor, the primary shows its line stretched over it and the
// portrait monitor the next line composed for its own shape; the next step moves both on.
TEST_F(DesktopBridgeTest, PlainX11ShowsEachMonitorItsOwnLineInItsOwnPlacement) {
    const auto display = StartPlainX11OnTwoMonitors();
    if (!display) {
        GTEST_SKIP() << "Xvfb or xrandr is not installed";
    }
    test::WritePictureEachMonitorRotation(Work());
    const fs::path square = Work() / "square.bmp";
    WriteBmp(square, test::SolidBitmap(40, 40, 0, 255, 0));
    auto registry = OpenRegistry();
    const fs::path schedule = ScheduleFilePath(ReadWindowsDirectory(*registry));
    TextLines lines = LoadTextLines(schedule);
    lines.push_back(square.string() + "|C");
    SaveTextLines(schedule, lines);
    const auto root = [&] { return test::ReadRootWindow(display->name); };
    const auto at = [](const ScreenImage& image, int x, int y) {
        return image.pixels[std::size_t(y) * std::size_t(image.width) + std::size_t(x)];
    };

    RunRotationStep(*registry);
    ASSERT_TRUE(ApplyDesktopWallpaper(*registry));
    const ScreenImage first = root();
    ASSERT_EQ(first.width, test::kTwoMonitorsWidth);
    EXPECT_EQ(at(first, 0, 0), kRed);  // stretched over the whole landscape monitor
    EXPECT_EQ(at(first, 149, 89), kRed);
    EXPECT_EQ(at(first, 195, 0), kBlue);  // 75 x 150 in the middle of the portrait one
    EXPECT_EQ(at(first, 195, 149), kBlue);
    EXPECT_EQ(at(first, 155, 75), kBlack);

    RunRotationStep(*registry);
    ASSERT_TRUE(ApplyDesktopWallpaper(*registry));
    const ScreenImage second = root();
    EXPECT_EQ(at(second, 75, 45), kGreen);  // centred on the landscape monitor
    EXPECT_NE(at(second, 2, 2), kGreen);
    EXPECT_EQ(at(second, 155, 2), kRed);  // the first line again, stretched on the portrait one
    EXPECT_EQ(at(second, 238, 148), kRed);
}

INSTANTIATE_TEST_SUITE_P(DesktopBridge, PlainX11, ::testing::Values(true, false),
                         [](const auto& info) {
                             return info.param ? "SharedMemory" : "OverTheConnection";
                         });

}  // namespace
}  // namespace lumora
