/*
 * Reads a whole number of seconds from an environment variable.
 */
#include "platform/EnvironmentSeconds.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace lumora {

std::optional<std::chrono::seconds> EnvironmentSeconds(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    unsigned seconds = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, seconds);
    // The whole text must be digits that fit in unsigned: "30" gives 30 s, while "30s", "-5", "
    // 30" or an overflowing number give nothing.
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return std::chrono::seconds(seconds);
}

}  // namespace lumora
