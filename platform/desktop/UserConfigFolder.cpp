/*
 * Finds the user's settings folder from the environment: XDG_CONFIG_HOME first, then HOME with
 * .config added.
 */
#include "platform/desktop/UserConfigFolder.h"

#include <cstdlib>
#include <string_view>

namespace lumora {

std::optional<std::filesystem::path> UserConfigFolder() {
    // An empty variable counts as unset, so an empty XDG_CONFIG_HOME falls through to HOME.
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value ? std::optional<std::string_view>(value) : std::nullopt;
    };
    if (const auto configHome = set("XDG_CONFIG_HOME")) {
        return std::filesystem::path(*configHome);
    }
    if (const auto home = set("HOME")) {
        return std::filesystem::path(*home) / ".config";
    }
    return std::nullopt;
}

}  // namespace lumora
