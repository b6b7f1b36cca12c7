#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "configurator/model/WindowText.h"
#include "imaging/RasterBitmap.h"

namespace lumora {

// The info line when there is nothing to preview.
inline constexpr char kNoPictureText[] = LUMORA_WINDOW_TEXT("LumosetModel", "Нет картинки!");

// The info line's texts in the window's language: Russian, as written here, unless the window
// gives them translated. In the patterns {1} stands for the picture's size ("800x600") and {2} for
// its file's size in bytes.
struct InfoLineTexts {
    std::string noPicture = kNoPictureText;
    //: The info line of a picture of 4:3: {1} its size in pixels (800x600), {2} its file's size
    //: in bytes (98.304)
    std::string standard = LUMORA_WINDOW_TEXT("LumosetModel", "{1}  стандарт  {2} Байт");
    //: The info line of a picture of any other ratio than 4:3: {1} its size in pixels, {2} its
    //: file's size in bytes
    std::string notStandard = LUMORA_WINDOW_TEXT("LumosetModel", "{1}  не стандарт  {2} Байт");
    //: What stands between the groups of three digits of a file size (1.234.567)
    std::string digitGroupSeparator = LUMORA_WINDOW_TEXT("LumosetModel", ".");
};

// A byte count in decimal with the separator before every group of three digits from the right:
// 0, 999, 1.000, 65.536, 2.147.483.647. 64 bits, so files of 2 GiB and more are counted right.
std::string GroupDigits(std::uint64_t value, std::string_view separator = ".");

// Exactly 4:3 (width · 3 = height · 4).
bool IsStandardRatio(PictureSize size);

// "800x600  стандарт  98.304 Байт": the picture's size, whether it is 4:3, and its file's size.
std::string InfoLine(PictureSize size, std::uint64_t fileBytes, const InfoLineTexts& texts = {});

}  // namespace lumora
