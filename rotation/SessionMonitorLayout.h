#pragma once

#include <functional>
#include <vector>

#include "platform/desktop/Monitor.h"

namespace lumora {

// The monitors a step composes and chooses pictures for.
using MonitorSource = std::function<std::vector<Monitor>()>;

// The running session's monitors (SessionMonitors), in physical pixels. Nothing without a session
// or a desktop we drive, and nothing when they cannot be read: the bitmap composed for "Resolution"
// then serves every monitor, and showing it reports what could not be reached.
std::vector<Monitor> SessionMonitorLayout();

}  // namespace lumora
