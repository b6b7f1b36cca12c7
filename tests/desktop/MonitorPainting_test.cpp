// Each monitor's picture is painted for its size in its placement, and like monitors share one
// painting, since painting decodes the picture.
#include "platform/desktop/MonitorPainting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumora {
namespace {

TEST(MonitorPainting, LikeMonitorsShareOnePaintingOfTheirPicture) {
    std::vector<std::string> painted;
    const ScreenPainter paint = [&](const std::filesystem::path& picture,
                                    WallpaperPlacement placement, std::int32_t width,
                                    std::int32_t height) {
        painted.push_back(picture.string() + " " + std::to_string(width) + "x" +
                          std::to_string(height) +
                          (placement == WallpaperPlacement::Tiled ? " tiled" : ""));
        return ScreenImage{width, height,
                           ScreenPixels(std::size_t(width) * std::size_t(height), 0)};
    };
    const std::vector<MonitorPicture> monitors = {
        {{"DP-1", 0, 0, 1920, 1080, true}, "sea.bmp"},
        {{"DP-2", 1920, 0, 1920, 1080, false}, "sea.bmp"},    // like DP-1: shares its painting
        {{"DP-3", 3840, 0, 1080, 1920, false}, "sea.bmp"},    // another size
        {{"DP-4", 4920, 0, 1920, 1080, false}, "sea.1.bmp"},  // another picture
        {{"DP-5", 6840, 0, 1920, 1080, false}, "sea.bmp", WallpaperPlacement::Tiled},
    };

    const auto images = PaintMonitors(monitors, paint);

    EXPECT_EQ(painted,
              (std::vector<std::string>{"sea.bmp 1920x1080", "sea.bmp 1080x1920",
                                        "sea.1.bmp 1920x1080", "sea.bmp 1920x1080 tiled"}));
    ASSERT_EQ(images.size(), monitors.size());
    EXPECT_EQ(images[0], images[1]);
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        EXPECT_EQ(images[i]->width, monitors[i].monitor.width) << i;
        EXPECT_EQ(images[i]->height, monitors[i].monitor.height) << i;
    }
}

}  // namespace
}  // namespace lumora
