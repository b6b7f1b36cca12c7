#include "platform/desktop/MonitorPainting.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

#include "platform/PixelSpans.h"

namespace lumora {
namespace {

// A rectangle of the layout area, in its pixels.
struct Rectangle {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    std::int32_t Right() const { return x + width; }
    std::int32_t Bottom() const { return y + height; }

    bool operator==(const Rectangle&) const = default;
    bool Overlaps(const Rectangle& other) const {
        return x < other.Right() && other.x < Right() && y < other.Bottom() && other.y < Bottom();
    }
};

Rectangle Clipped(const Rectangle& r, const ScreenArea& layout) {
    const std::int32_t x = std::clamp(r.x, 0, layout.width);
    const std::int32_t y = std::clamp(r.y, 0, layout.height);
    return {x, y, std::clamp(r.Right(), x, layout.width) - x,
            std::clamp(r.Bottom(), y, layout.height) - y};
}

// Black wherever none of the (clipped) rectangles lies, row by row: each row is cleared only in
// the gaps between the rectangles that cross it.
void ClearOutside(const ScreenArea& layout, const std::vector<Rectangle>& covered) {
    std::vector<std::pair<std::int32_t, std::int32_t>> spans;
    for (std::int32_t y = 0; y < layout.height; ++y) {
        spans.clear();
        for (const Rectangle& r : covered) {
            if (y >= r.y && y < r.Bottom() && r.width > 0) {
                spans.emplace_back(r.x, r.Right());
            }
        }
        std::sort(spans.begin(), spans.end());
        std::uint32_t* row = layout.Row(y);
        std::int32_t x = 0;
        for (const auto& [from, to] : spans) {
            if (from > x) {
                FillPixels(row + x, std::size_t(from - x), 0);
            }
            x = std::max(x, to);
        }
        FillPixels(row + x, std::size_t(layout.width - x), 0);
    }
}

void CopyRows(const ScreenArea& from, const ScreenArea& to) {
    if (from.pixels == to.pixels) {
        return;
    }
    for (std::int32_t y = 0; y < from.height; ++y) {
        CopyPixels(from.Row(y), std::size_t(from.width), to.Row(y));
    }
}

}  // namespace

bool ShowSamePainting(const MonitorPicture& a, const MonitorPicture& b) {
    return a.picture == b.picture && a.placement == b.placement &&
           a.monitor.width == b.monitor.width && a.monitor.height == b.monitor.height;
}

void PaintMonitors(const std::vector<MonitorPicture>& monitors, const ScreenPainter& paint,
                   const ScreenArea& layout, std::int32_t left, std::int32_t top) {
    std::vector<Rectangle> placed;
    for (const MonitorPicture& shown : monitors) {
        const Monitor& monitor = shown.monitor;
        placed.push_back({monitor.x - left, monitor.y - top, monitor.width, monitor.height});
    }
    std::vector<Rectangle> covered;
    for (const Rectangle& r : placed) {
        covered.push_back(Clipped(r, layout));
    }
    ClearOutside(layout, covered);

    // Where each monitor's whole painting lies in the layout, for like monitors to copy.
    std::vector<std::optional<ScreenArea>> painted(monitors.size());
    // Whether the painting at `earlier` still holds when monitor i is painted: no monitor since
    // has been painted over it, and monitor i lies either exactly on it or clear of it.
    const auto intact = [&](std::size_t earlier, std::size_t i) {
        for (std::size_t later = earlier + 1; later <= i; ++later) {
            if (placed[later].Overlaps(placed[earlier]) &&
                (later < i || placed[later] != placed[earlier])) {
                return false;
            }
        }
        return true;
    };
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const MonitorPicture& shown = monitors[i];
        const Rectangle& r = placed[i];
        std::optional<ScreenArea> like;
        for (std::size_t earlier = 0; earlier < i && !like; ++earlier) {
            if (painted[earlier] && ShowSamePainting(monitors[earlier], shown) &&
                intact(earlier, i)) {
                like = painted[earlier];
            }
        }
        const bool inside = r.x >= 0 && r.y >= 0 && r.Right() <= layout.width &&
                            r.Bottom() <= layout.height && r.width > 0 && r.height > 0;
        if (inside) {
            const ScreenArea area = layout.Part(r.x, r.y, r.width, r.height);
            if (like) {
                CopyRows(*like, area);
            } else {
                paint(shown.picture, shown.placement, area);
            }
            painted[i] = area;
            continue;
        }
        // Painted whole aside, then the part on the layout copied.
        ScreenImage whole{r.width, r.height, {}};
        whole.pixels.resize(std::size_t(std::max(r.width, 0)) * std::size_t(std::max(r.height, 0)));
        paint(shown.picture, shown.placement, WholeArea(whole));
        const Rectangle& part = covered[i];
        if (part.width > 0 && part.height > 0) {
            CopyRows(WholeArea(whole).Part(part.x - r.x, part.y - r.y, part.width, part.height),
                     layout.Part(part.x, part.y, part.width, part.height));
        }
    }
}

}  // namespace lumora
