#pragma once

#include <functional>
#include <vector>

#include "imaging/PictureSize.h"

namespace lumora {

// The sizes of the monitors a «Лучший вид» picture is composed for.
using MonitorSizeSource = std::function<std::vector<PictureSize>()>;

// The running session's monitors (SessionMonitors), in physical pixels. Nothing without a session
// or a desktop we drive, and nothing when they cannot be read: the bitmap composed for "Resolution"
// then serves every monitor, and showing it reports what could not be reached.
std::vector<PictureSize> SessionMonitorSizes();

}  // namespace lumora
