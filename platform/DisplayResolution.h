#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Registry.h"

namespace lumora {

// The display's resolution as the operating system keeps it: HKLM kDisplaySettingsKey
// "Resolution" = "W,H", the primary screen's size in physical pixels ("1024,768" on a fresh
// system). Every program reads and writes it through this file.
inline constexpr std::string_view kDisplaySettingsKey = "\\Config\\0001\\Display\\Settings";
inline constexpr std::string_view kResolutionValue = "Resolution";

struct DisplayResolution {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const DisplayResolution&, const DisplayResolution&) = default;
};

// What a system that knows no screen holds.
inline constexpr DisplayResolution kFreshSystemResolution{1024, 768};

// "W,H".
std::string DisplayResolutionText(DisplayResolution resolution);

// Writes the value; the key is created.
void WriteDisplayResolution(Registry& registry, DisplayResolution resolution);

// The strict reading: both sides as whole decimal numbers, split at the first ",". The width is
// converted and stored before the height text is looked at, so a faulty height leaves the new
// width in place. Error naming the key when the value is missing, or the value when a side is not
// a whole number (a value without "," has an empty width).
void ReadDisplayResolution(const Registry& registry, std::int32_t& width, std::int32_t& height);

// The lenient reading: the resolution when the value holds two whole numbers above 0, nothing
// when it is missing or unusable.
std::optional<DisplayResolution> UsableDisplayResolution(const Registry& registry);

}  // namespace lumora
