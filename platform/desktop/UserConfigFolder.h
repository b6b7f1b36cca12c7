#pragma once

#include <filesystem>
#include <optional>

namespace lumora {

// Where the user's programs keep their settings: $XDG_CONFIG_HOME, or ~/.config. Nothing when
// neither variable is set.
std::optional<std::filesystem::path> UserConfigFolder();

}  // namespace lumora
