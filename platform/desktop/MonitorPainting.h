#pragma once

#include <cstdint>
#include <vector>

#include "platform/desktop/DesktopBackend.h"

namespace lumora {

// Paints a layout of monitors in place: each monitor's rectangle of `layout`, whose top-left pixel
// lies at (left, top) of the monitors' coordinates, shows the monitor's picture painted for its
// size, placed as it says; wherever no monitor lies is black, and nothing is set twice but where
// monitors overlap (the later one shows). Monitors of one size that show one picture in one
// placement (two like screens side by side) share one painting, copied row by row: painting
// decodes the picture. Of a monitor that reaches
// past the layout, the part on it shows. Error as the painter's.
// Whether two monitors show one painting: one size, one picture, one placement.
bool ShowSamePainting(const MonitorPicture& a, const MonitorPicture& b);

void PaintMonitors(const std::vector<MonitorPicture>& monitors, const ScreenPainter& paint,
                   const ScreenArea& layout, std::int32_t left, std::int32_t top);

}  // namespace lumora
