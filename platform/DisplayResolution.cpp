/*
 * Reads and writes the "W,H" resolution value under HKLM. Both readings split the value at its
 * first comma with SplitSides and parse each side with ParseInt32. The strict reading turns every
 * fault into an Error naming the key, and the lenient one turns any fault into nothing.
 */
#include "platform/DisplayResolution.h"

#include "platform/Error.h"
#include "platform/IntegerText.h"
#include "platform/RegistryNames.h"

namespace lumora {
namespace {

// The value split at its first ",": the width text before it (empty without one), the height
// text after it.
struct SideTexts {
    std::string_view width;
    std::string_view height;
};

// Example: "1024,768" gives "1024" and "768"; "1024" alone gives an empty width and "1024" as the
// height, so the width fails to parse; "1,2,3" gives "1" and "2,3".
SideTexts SplitSides(std::string_view value) {
    const auto comma = value.find(',');
    if (comma == std::string_view::npos) {
        return {std::string_view(), value};
    }
    return {value.substr(0, comma), value.substr(comma + 1)};
}

std::optional<std::string> ReadValue(const Registry& registry) {
    return registry.ReadString(RegistryRoot::LocalMachine, kDisplaySettingsKey, kResolutionValue);
}

// One side of the value; the error names the whole value and the faulty part.
std::int32_t StrictSide(std::string_view sideText, const std::optional<std::string>& value) {
    // A missing value is reported before the side text is looked at, so the first StrictSide call
    // with no value throws ResolutionMissing.
    const std::string key = FullRegistryKeyName(RegistryRoot::LocalMachine, kDisplaySettingsKey);
    if (!value) {
        throw Error(ErrorKind::ResolutionMissing, {key});
    }
    try {
        return ParseInt32(sideText);
    } catch (const Error& error) {
        throw Error(ErrorKind::ResolutionInvalid, {key, *value}, error);
    }
}

}  // namespace

std::string DisplayResolutionText(DisplayResolution resolution) {
    return std::to_string(resolution.width) + "," + std::to_string(resolution.height);
}

void WriteDisplayResolution(Registry& registry, DisplayResolution resolution) {
    registry.CreateKey(RegistryRoot::LocalMachine, kDisplaySettingsKey);
    registry.WriteString(RegistryRoot::LocalMachine, kDisplaySettingsKey, kResolutionValue,
                         DisplayResolutionText(resolution));
}

void ReadDisplayResolution(const Registry& registry, std::int32_t& width, std::int32_t& height) {
    const std::optional<std::string> value = ReadValue(registry);
    const SideTexts sides = SplitSides(value ? std::string_view(*value) : std::string_view());
    width = StrictSide(sides.width, value);
    height = StrictSide(sides.height, value);
}

std::optional<DisplayResolution> UsableDisplayResolution(const Registry& registry) {
    const std::optional<std::string> value = ReadValue(registry);
    if (!value) {
        return std::nullopt;
    }
    const SideTexts sides = SplitSides(*value);
    DisplayResolution resolution;
    try {
        resolution = {ParseInt32(sides.width), ParseInt32(sides.height)};
    } catch (const Error&) {
        return std::nullopt;
    }
    // Zero or negative sizes parse but describe no screen, so "0,768" or "-1,768" yield nothing.
    if (resolution.width <= 0 || resolution.height <= 0) {
        return std::nullopt;
    }
    return resolution;
}

}  // namespace lumora
