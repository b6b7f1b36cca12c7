#include "platform/desktop/SpannedImage.h"

#include <algorithm>
#include <limits>

#include "platform/desktop/MonitorPainting.h"

namespace lumora {

ScreenImage ComposeSpannedImage(const std::vector<MonitorPicture>& monitors,
                                const ScreenPainter& paint) {
    if (monitors.empty()) {
        return {};
    }
    std::int32_t left = std::numeric_limits<std::int32_t>::max();
    std::int32_t top = std::numeric_limits<std::int32_t>::max();
    std::int32_t right = std::numeric_limits<std::int32_t>::min();
    std::int32_t bottom = std::numeric_limits<std::int32_t>::min();
    for (const MonitorPicture& shown : monitors) {
        const Monitor& monitor = shown.monitor;
        left = std::min(left, monitor.x);
        top = std::min(top, monitor.y);
        right = std::max(right, monitor.x + monitor.width);
        bottom = std::max(bottom, monitor.y + monitor.height);
    }
    ScreenImage spanned{right - left, bottom - top, {}};
    spanned.pixels.assign(std::size_t(spanned.width) * std::size_t(spanned.height), 0);
    const auto images = PaintMonitors(monitors, paint);
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const Monitor& monitor = monitors[i].monitor;
        const ScreenImage& image = *images[i];
        for (std::int32_t y = 0; y < image.height; ++y) {
            const auto* from = image.pixels.data() + std::size_t(y) * std::size_t(image.width);
            auto* to = spanned.pixels.data() +
                       std::size_t(monitor.y - top + y) * std::size_t(spanned.width) +
                       std::size_t(monitor.x - left);
            std::copy_n(from, image.width, to);
        }
    }
    return spanned;
}

}  // namespace lumora
