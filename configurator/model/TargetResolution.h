#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "configurator/model/WindowText.h"
#include "imaging/PictureSize.h"

namespace lumora {

// The main window's target resolution (0 and 0 until detected).
using TargetResolution = PictureSize;

// An item of the options dialog's resolution list: a size, or none for "Текущее", the display's
// resolution as it is when the dialog is accepted.
struct ResolutionItem {
    std::optional<PictureSize> size;
    friend bool operator==(const ResolutionItem&, const ResolutionItem&) = default;
};

// The list's items in order: "Текущее", 640x480, 800x600, 1024x768, 1152x864, 1280x1024, then
// today's common screens: 1366x768, 1920x1080, 2560x1440, 3840x2160 (16:9), 1920x1200, 2560x1600
// (16:10).
std::span<const ResolutionItem> ResolutionItems();
// What the list shows of an item: "Текущее" or "1024x768". The window shows "Текущее" translated
// (WindowText.h).
std::string ResolutionItemText(const ResolutionItem& item);

}  // namespace lumora
