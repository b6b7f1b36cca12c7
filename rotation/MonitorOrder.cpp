/*
 * Lists monitor sizes in the given order, and sorts monitors into the order in which a step's
 * pictures are handed out.
 */
#include "rotation/MonitorOrder.h"

#include <algorithm>
#include <tuple>

namespace lumora {

std::vector<PictureSize> SizesOf(const std::vector<Monitor>& monitors) {
    std::vector<PictureSize> sizes;
    sizes.reserve(monitors.size());
    for (const Monitor& monitor : monitors) {
        sizes.push_back({monitor.width, monitor.height});
    }
    return sizes;
}

std::vector<Monitor> InPictureOrder(std::vector<Monitor> monitors) {
    std::stable_sort(monitors.begin(), monitors.end(), [](const Monitor& a, const Monitor& b) {
        // Negating `primary` sorts the primary first, then by x and then y; stable_sort keeps
        // monitors with equal keys in their input order.
        return std::tuple(!a.primary, a.x, a.y) < std::tuple(!b.primary, b.x, b.y);
    });
    return monitors;
}

}  // namespace lumora
