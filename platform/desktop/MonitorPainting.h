#pragma once

#include <memory>
#include <vector>

#include "platform/desktop/DesktopBackend.h"

namespace lumora {

// Each monitor's picture painted for the monitor's size, placed as it says, in the monitors'
// order. Monitors of one size that show one picture in one placement (two like screens side by
// side) share one painting: painting decodes
// the picture. Error as the painter's.
std::vector<std::shared_ptr<const ScreenImage>> PaintMonitors(
    const std::vector<MonitorPicture>& monitors, const ScreenPainter& paint);

}  // namespace lumora
