// A layout of monitors is painted in place: each monitor's rectangle with its picture painted for
// its size, black wherever no monitor lies; like monitors share one painting, since painting
// decodes the picture.
#include "platform/desktop/MonitorPainting.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace lumora {
namespace {

constexpr std::uint32_t kUnset = 0xABCDEF;  // what the layout holds before it is painted
constexpr std::uint32_t kBlack = 0;

// Paints each picture in a colour of its own, with its top-left pixel marked, so that a painting
// shifted or copied from the wrong place shows; records what it was asked to paint.
struct RecordingPainter {
    std::vector<std::string> painted;
    std::map<std::string, std::uint32_t> colours;

    ScreenPainter Painter() {
        return [this](const std::filesystem::path& picture, WallpaperPlacement placement,
                      const ScreenArea& area) {
            painted.push_back(picture.string() + " " + std::to_string(area.width) + "x" +
                              std::to_string(area.height) +
                              (placement == WallpaperPlacement::Tiled ? " tiled" : ""));
            for (std::int32_t y = 0; y < area.height; ++y) {
                std::fill_n(area.Row(y), area.width, colours.at(picture.string()));
            }
            area.Row(0)[0] = Corner(picture.string());
        };
    }
    std::uint32_t Corner(const std::string& picture) const { return colours.at(picture) + 1; }
};

// The painted layout, as the colour each pixel should hold after painting.
ScreenImage Unset(std::int32_t width, std::int32_t height) {
    return {width, height, ScreenPixels(std::size_t(width) * std::size_t(height), kUnset)};
}

std::uint32_t At(const ScreenImage& image, std::int32_t x, std::int32_t y) {
    return image.pixels[std::size_t(y) * std::size_t(image.width) + std::size_t(x)];
}

TEST(MonitorPainting, EachMonitorShowsItsPaintingAndLikeMonitorsShareOne) {
    RecordingPainter painter;
    painter.colours = {{"sea.bmp", 0x100000}, {"sea.1.bmp", 0x200000}};
    // Monitors of 4 x 3 and 3 x 5 pixels, a column apart, and a lower row; the layout's origin is
    // (10, 20), so that monitors' places are not the layout's pixels.
    const std::vector<MonitorPicture> monitors = {
        {{"DP-1", 10, 20, 4, 3, true}, "sea.bmp"},
        {{"DP-2", 14, 20, 4, 3, false}, "sea.bmp"},    // like DP-1: shares its painting
        {{"DP-3", 19, 20, 3, 5, false}, "sea.bmp"},    // another size, one column right of a gap
        {{"DP-4", 10, 23, 4, 3, false}, "sea.1.bmp"},  // another picture
        {{"DP-5", 14, 23, 4, 3, false}, "sea.bmp", WallpaperPlacement::Tiled},  // placed otherwise
    };
    ScreenImage layout = Unset(12, 6);

    PaintMonitors(monitors, painter.Painter(), WholeArea(layout), 10, 20);

    EXPECT_EQ(painter.painted, (std::vector<std::string>{"sea.bmp 4x3", "sea.bmp 3x5",
                                                         "sea.1.bmp 4x3", "sea.bmp 4x3 tiled"}));
    std::vector<std::uint32_t> expected(layout.pixels.size(), kBlack);
    for (const MonitorPicture& shown : monitors) {
        const Monitor& m = shown.monitor;
        const std::string picture = shown.picture.string();
        for (std::int32_t y = 0; y < m.height; ++y) {
            for (std::int32_t x = 0; x < m.width; ++x) {
                expected[std::size_t(m.y - 20 + y) * 12 + std::size_t(m.x - 10 + x)] =
                    x == 0 && y == 0 ? painter.Corner(picture) : painter.colours.at(picture);
            }
        }
    }
    for (std::int32_t y = 0; y < layout.height; ++y) {
        for (std::int32_t x = 0; x < layout.width; ++x) {
            EXPECT_EQ(At(layout, x, y), expected[std::size_t(y) * 12 + std::size_t(x)])
                << "at " << x << "," << y;
        }
    }
}

// A monitor that reaches past the layout shows the part that lies on it, painted for its whole
// size; the layout is a part of a larger image, whose pixels around it stay as they were.
TEST(MonitorPainting, AMonitorPastTheLayoutShowsThePartOnIt) {
    RecordingPainter painter;
    painter.colours = {{"sea.bmp", 0x100000}};
    const std::vector<MonitorPicture> monitors = {{{"DP-1", -2, -1, 5, 4, true}, "sea.bmp"}};
    ScreenImage image = Unset(8, 6);
    const ScreenArea layout = WholeArea(image).Part(1, 1, 6, 4);

    PaintMonitors(monitors, painter.Painter(), layout, 0, 0);

    EXPECT_EQ(painter.painted, std::vector<std::string>{"sea.bmp 5x4"});
    for (std::int32_t y = 0; y < image.height; ++y) {
        for (std::int32_t x = 0; x < image.width; ++x) {
            const bool inLayout = x >= 1 && x < 7 && y >= 1 && y < 5;
            const bool onMonitor = x >= 1 && x < 4 && y >= 1 && y < 4;  // (0..2, 0..2) of it
            const std::uint32_t expected = !inLayout ? kUnset : onMonitor ? 0x100000 : kBlack;
            EXPECT_EQ(At(image, x, y), expected) << "at " << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace lumora
