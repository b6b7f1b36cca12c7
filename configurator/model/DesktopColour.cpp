/*
 * Reads the desktop background colour from the registry and parses its three decimal components
 * separated by blanks, falling back to the default colour when the value is missing or malformed.
 */
#include "configurator/model/DesktopColour.h"

#include <array>
#include <optional>
#include <string>

namespace lumora {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

// One number from 0 to 255 at `at`, moving past it.
std::optional<std::uint8_t> TakeComponent(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    int value = 0;
    // At most three digits are taken: "0255" reads "025", then the fourth digit is not a blank, so
    // the component is refused.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 3) {
        value = value * 10 + (text[at] - '0');
        ++at;
    }
    // A component must end at a blank or at the end of the text: "12,34 0 0" is refused at the
    // comma.
    if (at == start || value > 255 || (at < text.size() && !IsSpace(text[at]))) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

}  // namespace

DesktopColour ParseDesktopColour(std::string_view text) {
    std::array<std::uint8_t, 3> components{};
    std::size_t at = 0;
    for (std::uint8_t& component : components) {
        while (at < text.size() && IsSpace(text[at])) {
            ++at;
        }
        const std::optional<std::uint8_t> value = TakeComponent(text, at);
        if (!value) {
            return {};
        }
        component = *value;
    }
    while (at < text.size() && IsSpace(text[at])) {
        ++at;
    }
    // Anything left after the third component refuses the whole text: "1 2 3 4" gives the default
    // colour.
    if (at != text.size()) {
        return {};
    }
    return {components[0], components[1], components[2]};
}

DesktopColour ReadDesktopColour(const Registry& registry) {
    const std::optional<std::string> value =
        registry.ReadString(RegistryRoot::CurrentUser, kColoursKey, "Background");
    return value ? ParseDesktopColour(*value) : DesktopColour{};
}

}  // namespace lumora
