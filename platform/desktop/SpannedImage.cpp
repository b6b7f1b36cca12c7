/*
 * Builds the screen images handed to desktops from monitor pictures: one image spanning the
 * bounding box of the whole layout, or one image the size of a single monitor. Both allocate the
 * pixel buffer and leave the painting to the painter they are given.
 */
#include "platform/desktop/SpannedImage.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "platform/desktop/MonitorPainting.h"

namespace lumora {

ScreenImage ComposeSpannedImage(const std::vector<MonitorPicture>& monitors,
                                const ScreenPainter& paint) {
    // No monitors means no bounding box, so an empty image is returned.
    if (monitors.empty()) {
        return {};
    }
    // The extremes start inverted so the first monitor sets all four edges.
    std::int32_t left = std::numeric_limits<std::int32_t>::max();
    std::int32_t top = std::numeric_limits<std::int32_t>::max();
    std::int32_t right = std::numeric_limits<std::int32_t>::min();
    std::int32_t bottom = std::numeric_limits<std::int32_t>::min();
    for (const MonitorPicture& shown : monitors) {
        const Monitor& monitor = shown.monitor;
        left = std::min(left, monitor.x);
        top = std::min(top, monitor.y);
        // For example, monitors at (0,0) 1920x1080 and (1920,0) 1280x1024 give left 0, top 0,
        // right 3200 and bottom 1080, so the image is 3200x1080.
        right = std::max(right, monitor.x + monitor.width);
        bottom = std::max(bottom, monitor.y + monitor.height);
    }
    // Painted in place, each pixel once: the monitors straight into their rectangles, black
    // only around them.
    ScreenImage spanned{right - left, bottom - top, {}};
    spanned.pixels.resize(std::size_t(spanned.width) * std::size_t(spanned.height));
    // The box's top-left corner is passed along, so monitors at negative coordinates still land
    // inside the image.
    PaintMonitors(monitors, paint, WholeArea(spanned), left, top);
    return spanned;
}

ScreenImage ComposeMonitorImage(const MonitorPicture& monitor, const ScreenPainter& paint) {
    ScreenImage image{monitor.monitor.width, monitor.monitor.height, {}};
    image.pixels.resize(std::size_t(image.width) * std::size_t(image.height));
    paint(monitor.picture, monitor.placement, WholeArea(image));
    return image;
}

}  // namespace lumora
