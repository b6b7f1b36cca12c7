#include "platform/desktop/MonitorPainting.h"

#include <cstddef>

namespace lumora {

std::vector<std::shared_ptr<const ScreenImage>> PaintMonitors(
    const std::vector<MonitorPicture>& monitors, const ScreenPainter& paint) {
    std::vector<std::shared_ptr<const ScreenImage>> images;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const MonitorPicture& shown = monitors[i];
        std::shared_ptr<const ScreenImage> image;
        for (std::size_t earlier = 0; earlier < i && !image; ++earlier) {
            const Monitor& other = monitors[earlier].monitor;
            if (monitors[earlier].picture == shown.picture &&
                monitors[earlier].placement == shown.placement &&
                other.width == shown.monitor.width && other.height == shown.monitor.height) {
                image = images[earlier];
            }
        }
        if (!image) {
            image = std::make_shared<const ScreenImage>(
                paint(shown.picture, shown.placement, shown.monitor.width, shown.monitor.height));
        }
        images.push_back(std::move(image));
    }
    return images;
}

}  // namespace lumora
