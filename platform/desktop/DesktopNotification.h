#pragma once

#include <string_view>

namespace lumora {

// Shows a desktop notification through org.freedesktop.Notifications on the session bus, with the
// application name "Lumora". False when there is no bus or no notification service; never throws.
bool NotifyDesktop(std::string_view summary, std::string_view body) noexcept;

}  // namespace lumora
