#pragma once

#include <ostream>

#include "platform/desktop/Monitor.h"

namespace lumora {

// GoogleTest's printer for a monitor: a failed comparison shows "HDMI-1 1920x1080+0+0 primary"
// rather than the struct's bytes.
inline void PrintTo(const Monitor& monitor, std::ostream* out) {
    *out << (monitor.name.empty() ? "(no name)" : monitor.name) << ' ' << monitor.width << 'x'
         << monitor.height << (monitor.x < 0 ? "" : "+") << monitor.x << (monitor.y < 0 ? "" : "+")
         << monitor.y << (monitor.primary ? " primary" : "");
}

}  // namespace lumora
