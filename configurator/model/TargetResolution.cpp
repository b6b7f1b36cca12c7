#include "configurator/model/TargetResolution.h"

#include <array>
#include <string>

#include "common/IntegerText.h"
#include "platform/Error.h"
#include "platform/RegistryNames.h"
#include "rotation/DisplayResolution.h"
#include "rotation/Settings.h"

namespace lumora {

namespace {

constexpr std::string_view kResolutionValue = "Resolution";

std::string DisplayKeyName() {
    return FullRegistryKeyName(RegistryRoot::LocalMachine, kDisplaySettingsKey);
}

// One side of the display value; the error names the whole value and the faulty part.
std::int32_t ParseSide(std::string_view sideText, const std::optional<std::string>& value) {
    if (!value) {
        throw Error(ErrorKind::ResolutionMissing, {DisplayKeyName()});
    }
    try {
        return ParseInt32(sideText);
    } catch (const Error& error) {
        throw Error(ErrorKind::ResolutionInvalid, {DisplayKeyName(), *value}, error);
    }
}

}  // namespace

void ReadDisplayResolutionInto(const Registry& registry, TargetResolution& target) {
    const std::optional<std::string> value =
        registry.ReadString(RegistryRoot::LocalMachine, kDisplaySettingsKey, kResolutionValue);
    const DisplayResolutionText parts = SplitDisplayResolution(value.value_or(std::string()));
    // The width is stored before the height is looked at: a faulty height keeps the new width.
    target.width = ParseSide(parts.width, value);
    target.height = ParseSide(parts.height, value);
}

std::span<const ResolutionItem> ResolutionItems() {
    static constexpr std::array<ResolutionItem, 6> kItems{{
        {std::nullopt},
        {PictureSize{640, 480}},
        {PictureSize{800, 600}},
        {PictureSize{1024, 768}},
        {PictureSize{1152, 864}},
        {PictureSize{1280, 1024}},
    }};
    return kItems;
}

std::string ResolutionItemText(const ResolutionItem& item) {
    if (!item.size) {
        //: The item of the resolution list that stands for the display's own resolution
        return LUMORA_WINDOW_TEXT("LumosetModel", "Текущее");
    }
    return std::to_string(item.size->width) + "x" + std::to_string(item.size->height);
}

}  // namespace lumora
