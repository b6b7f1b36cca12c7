// The root window of plain X11 shown monitor by monitor, read back pixel by pixel from Xvfb: each
// monitor's rectangle shows its painting, like monitors one painting put at both places, black
// around them; once with the pixels in shared memory, once over the connection.
#include "platform/desktop/X11RootBackground.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/DesktopServices.h"

namespace lumora {
namespace {

constexpr std::int32_t kWidth = 13;
constexpr std::int32_t kHeight = 7;

class X11RootBackgroundTest : public ::testing::TestWithParam<bool> {};

TEST_P(X11RootBackgroundTest, EachMonitorShowsItsPaintingOnBlack) {
    auto display = GetParam()
                       ? test::StartVirtualDisplay(kWidth, kHeight)
                       : test::StartVirtualDisplay(kWidth, kHeight, {"-extension", "MIT-SHM"});
    if (!display) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    test::ScopedEnvironment environment;
    environment.Set("DISPLAY", display->name);

    // Each picture in a colour of its own, its top-left pixel marked, so that a painting put at
    // the wrong place or from the wrong memory shows.
    const std::map<std::string, std::uint32_t> colours = {{"sea.bmp", 0x102030},
                                                          {"sun.bmp", 0x405060}};
    std::vector<std::string> painted;
    X11RootBackground root([&](const std::filesystem::path& picture, WallpaperPlacement placement,
                               const ScreenArea& area) {
        painted.push_back(picture.string() + " " + std::to_string(area.width) + "x" +
                          std::to_string(area.height) +
                          (placement == WallpaperPlacement::Tiled ? " tiled" : ""));
        for (std::int32_t y = 0; y < area.height; ++y) {
            std::fill_n(area.Row(y), area.width, colours.at(picture.string()));
        }
        area.Row(0)[0] = 0xFFFFFF;
    });
    const std::vector<MonitorPicture> monitors = {
        {{"DP-1", 0, 0, 4, 3, true}, "sea.bmp"},
        {{"DP-2", 4, 0, 4, 3, false}, "sea.bmp"},  // like DP-1: its painting put again
        {{"DP-3", 9, 0, 4, 5, false}, "sun.bmp"},  // a column of black left of it
        {{"DP-4", 0, 3, 4, 3, false}, "sea.bmp", WallpaperPlacement::Tiled},
    };

    root.ShowOnMonitors(monitors);

    EXPECT_EQ(painted,
              (std::vector<std::string>{"sea.bmp 4x3", "sun.bmp 4x5", "sea.bmp 4x3 tiled"}));
    std::vector<std::uint32_t> expected(std::size_t(kWidth) * kHeight, 0);
    for (const MonitorPicture& shown : monitors) {
        const Monitor& m = shown.monitor;
        for (std::int32_t y = 0; y < m.height; ++y) {
            for (std::int32_t x = 0; x < m.width; ++x) {
                expected[std::size_t(m.y + y) * kWidth + std::size_t(m.x + x)] =
                    x == 0 && y == 0 ? 0xFFFFFF : colours.at(shown.picture.string());
            }
        }
    }
    const ScreenImage shown = test::ReadRootWindow(display->name);
    ASSERT_EQ(shown.pixels.size(), expected.size());
    for (std::int32_t y = 0; y < kHeight; ++y) {
        for (std::int32_t x = 0; x < kWidth; ++x) {
            const std::size_t i = std::size_t(y) * kWidth + std::size_t(x);
            EXPECT_EQ(shown.pixels[i], expected[i]) << "at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(X11RootBackground, X11RootBackgroundTest, ::testing::Values(true, false),
                         [](const auto& info) {
                             return info.param ? "SharedMemory" : "OverTheConnection";
                         });

}  // namespace
}  // namespace lumora
