#pragma once

#include <chrono>
#include <optional>

namespace lumora {

// A bound given in whole seconds by the environment variable `name`, as tests shorten the
// programs' waits with; nothing when it is unset, empty or no whole number of seconds.
std::optional<std::chrono::seconds> EnvironmentSeconds(const char* name);

}  // namespace lumora
