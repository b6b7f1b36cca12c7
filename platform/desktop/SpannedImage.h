#pragma once

#include <vector>

#include "platform/desktop/DesktopBackend.h"

namespace lumora {

// One picture of the whole monitor layout, for desktops that show one picture across all their
// monitors ("spanned"): the bounding box of the monitors, each monitor's rectangle painted with its
// picture placed for it, black outside every monitor. Error as the painter's.
ScreenImage ComposeSpannedImage(const std::vector<MonitorPicture>& monitors,
                                const ScreenPainter& paint);

// The picture of one monitor alone, as large as the monitor and placed for it, for desktops that
// are handed a bitmap made for each monitor. Error as the painter's.
ScreenImage ComposeMonitorImage(const MonitorPicture& monitor, const ScreenPainter& paint);

}  // namespace lumora
