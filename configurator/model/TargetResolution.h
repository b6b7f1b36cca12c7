#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "configurator/model/WindowText.h"
#include "imaging/PictureSize.h"
#include "platform/Registry.h"

namespace lumora {

// The main window's target resolution (0 and 0 until detected).
using TargetResolution = PictureSize;

// Reads HKLM "\Config\0001\Display\Settings" "Resolution" into `target`: the width is converted
// and stored before the height text is looked at, so a faulty height leaves the new width in place.
// Error naming the faulty text (a missing value reads as the empty text).
void ReadDisplayResolutionInto(const Registry& registry, TargetResolution& target);

// An item of the options dialog's resolution list: a size, or none for "Текущее", the display's
// resolution as it is when the dialog is accepted.
struct ResolutionItem {
    std::optional<PictureSize> size;
    friend bool operator==(const ResolutionItem&, const ResolutionItem&) = default;
};

// The list's items in order: "Текущее", 640x480, 800x600, 1024x768, 1152x864, 1280x1024.
std::span<const ResolutionItem> ResolutionItems();
// What the list shows of an item: "Текущее" or "1024x768". The window shows "Текущее" translated
// (WindowText.h).
std::string ResolutionItemText(const ResolutionItem& item);

}  // namespace lumora
