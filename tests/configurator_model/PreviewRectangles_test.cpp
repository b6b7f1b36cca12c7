// Where the thumbnail, the full-screen view and the demonstration put a picture: every worked
// value, in one table.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "configurator/model/DemonstrationLayout.h"
#include "configurator/model/PreviewRectangle.h"

namespace lumora {
namespace {

using enum DemonstrationDrawing;

struct RectangleCase {
    const char* view;  // "thumbnail", "full screen", or a demonstrated placement letter
    PictureSize screen;
    PictureSize target;  // the target resolution (demonstration only)
    PictureSize picture;
    DemonstrationDrawing drawing;
    Rect expected;
};

std::string Describe(const RectangleCase& c) {
    return std::string(c.view) + " " + std::to_string(c.picture.width) + "x" +
           std::to_string(c.picture.height) + " on " + std::to_string(c.screen.width) + "x" +
           std::to_string(c.screen.height) + " for " + std::to_string(c.target.width) + "x" +
           std::to_string(c.target.height);
}

DemonstrationLayout Compute(const RectangleCase& c) {
    const std::string view = c.view;
    if (view == "thumbnail" || view == "full screen") {
        return {Scaled, PreviewRectangle(c.screen, c.picture)};
    }
    return LayOutDemonstration(Placement(view), c.screen, c.target, c.picture);
}

TEST(PreviewRectangles, EveryWorkedValue) {
    const PictureSize thumbnail = kThumbnailSize;
    const PictureSize xga{1024, 768};
    const PictureSize sxga{1280, 1024};
    const PictureSize none{0, 0};
    const RectangleCase cases[] = {
        // Thumbnail: compared with 4:3, not 210:158; a 4:3 picture keeps a pixel above and below.
        {"thumbnail", thumbnail, none, {1280, 1024}, Scaled, {7, 0, 204, 158}},
        {"thumbnail", thumbnail, none, {1920, 1080}, Scaled, {0, 20, 210, 138}},
        {"thumbnail", thumbnail, none, {600, 800}, Scaled, {46, 0, 165, 158}},
        {"thumbnail", thumbnail, none, {100, 100}, Scaled, {26, 0, 184, 158}},
        {"thumbnail", thumbnail, none, {2000, 100}, Scaled, {0, 74, 210, 84}},
        {"thumbnail", thumbnail, none, {100, 2000}, Scaled, {102, 0, 109, 158}},
        {"thumbnail", thumbnail, none, {800, 600}, Scaled, {0, 1, 210, 157}},
        {"thumbnail", thumbnail, none, {1290, 968}, Scaled, {0, 0, 211, 158}},
        // Full-screen view: the same rule on the screen; other ratios overflow two sides.
        {"full screen", xga, none, {800, 600}, Scaled, {0, 0, 1024, 768}},
        {"full screen", xga, none, {1920, 1080}, Scaled, {0, 96, 1024, 672}},
        {"full screen", xga, none, {600, 800}, Scaled, {224, 0, 800, 768}},
        {"full screen", xga, none, {1280, 1024}, Scaled, {32, 0, 992, 768}},
        {"full screen", xga, none, {100, 100}, Scaled, {128, 0, 896, 768}},
        {"full screen", sxga, none, {800, 600}, Scaled, {0, 32, 1280, 992}},
        {"full screen", sxga, none, {1300, 1000}, Scaled, {-25, 0, 1306, 1024}},
        {"full screen", {1280, 800}, none, {1500, 1000}, Scaled, {0, -26, 1280, 826}},
        {"full screen", {1280, 800}, none, {800, 600}, Scaled, {0, -80, 1280, 880}},
        {"full screen", {800, 600}, none, {320, 240}, Scaled, {0, 0, 800, 600}},
        // Demonstration, "B": the best fit for the target resolution, from the top-left corner.
        {"B", xga, xga, {800, 600}, Scaled, {0, 0, 1024, 768}},
        {"B", xga, xga, {1920, 1080}, Scaled, {0, 96, 1024, 672}},
        {"B", xga, xga, {600, 800}, Scaled, {224, 0, 800, 768}},
        {"B", sxga, sxga, {800, 600}, Scaled, {0, 32, 1280, 992}},
        {"B", xga, {800, 600}, {1920, 1080}, Scaled, {0, 75, 800, 525}},
        // Without a target width or height the picture is fitted to the screen.
        {"B", xga, {0, 768}, {1920, 1080}, Scaled, {0, 96, 1024, 672}},
        {"B", xga, none, {600, 800}, Scaled, {224, 0, 800, 768}},
        // "C": centred, halves truncated toward zero, cut when larger than the screen.
        {"C", xga, xga, {640, 480}, OwnSize, {192, 144, 832, 624}},
        {"C", xga, xga, {1280, 1024}, OwnSize, {-128, -128, 1152, 896}},
        {"C", xga, xga, {1025, 769}, OwnSize, {0, 0, 1025, 769}},
        {"C", xga, xga, {1027, 771}, OwnSize, {-1, -1, 1026, 770}},
        // "N": SW div w + 1 columns, SH div h + 1 rows: 4 x 4, 5 x 4, and once.
        {"N", xga, xga, {300, 200}, Tiled, {0, 0, 1200, 800}},
        {"N", xga, xga, {256, 256}, Tiled, {0, 0, 1280, 1024}},
        {"N", xga, xga, {2000, 1000}, Tiled, {0, 0, 2000, 1000}},
        {"N", {3840, 2160}, xga, {1, 1}, Tiled, {0, 0, 3841, 2161}},
        // "S": the whole screen, whatever the ratio.
        {"S", xga, xga, {300, 200}, Scaled, {0, 0, 1024, 768}},
        // Any other letter, or a picture without area (never divided by): only the background.
        {"b", xga, xga, {800, 600}, BackgroundOnly, {}},
        {"", xga, xga, {800, 600}, BackgroundOnly, {}},
        {"B", xga, xga, none, BackgroundOnly, {}},
        {"N", xga, xga, none, BackgroundOnly, {}},
        {"C", xga, xga, none, BackgroundOnly, {}},
        {"full screen", xga, none, none, Scaled, {}},
    };
    for (const RectangleCase& c : cases) {
        SCOPED_TRACE(Describe(c));
        const DemonstrationLayout layout = Compute(c);
        EXPECT_EQ(layout.drawing, c.drawing);
        const Rect& r = layout.area;
        EXPECT_EQ(
            (std::array{r.left, r.top, r.right, r.bottom}),
            (std::array{c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}));
    }
}

}  // namespace
}  // namespace lumora
