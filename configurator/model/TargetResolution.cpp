#include "configurator/model/TargetResolution.h"

#include <array>
#include <string>

namespace lumora {

std::span<const ResolutionItem> ResolutionItems() {
    static constexpr std::array<ResolutionItem, 12> kItems{{
        {std::nullopt},
        {PictureSize{640, 480}},
        {PictureSize{800, 600}},
        {PictureSize{1024, 768}},
        {PictureSize{1152, 864}},
        {PictureSize{1280, 1024}},
        // Today's common screens, 16:9 then 16:10.
        {PictureSize{1366, 768}},
        {PictureSize{1920, 1080}},
        {PictureSize{2560, 1440}},
        {PictureSize{3840, 2160}},
        {PictureSize{1920, 1200}},
        {PictureSize{2560, 1600}},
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
