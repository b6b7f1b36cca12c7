#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Registry.h"

namespace lumora {

inline constexpr std::string_view kColoursKey = "\\Control Panel\\Colors";

struct DesktopColour {
    std::uint8_t red = 0;
    std::uint8_t green = 128;
    std::uint8_t blue = 128;
    friend bool operator==(const DesktopColour&, const DesktopColour&) = default;
};

// "R G B" as Windows stores a colour: three decimal numbers from 0 to 255 between spaces. Anything
// else gives the default desktop colour, 0 128 128.
DesktopColour ParseDesktopColour(std::string_view text);

// HKCU "\Control Panel\Colors" "Background"; the default colour when it is missing or malformed.
DesktopColour ReadDesktopColour(const Registry& registry);

}  // namespace lumora
