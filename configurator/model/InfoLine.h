#pragma once

#include <cstdint>
#include <string>

#include "imaging/RasterBitmap.h"

namespace lumora {

// The info line when there is nothing to preview.
inline constexpr char kNoPictureText[] = "Нет картинки!";

// A byte count in decimal with a "." before every group of three digits from the right:
// 0, 999, 1.000, 65.536, 2.147.483.647. 64 bits, so files of 2 GiB and more are counted right.
std::string GroupDigits(std::uint64_t value);

// Exactly 4:3 (width · 3 = height · 4).
bool IsStandardRatio(PictureSize size);

// "800x600  стандарт  98.304 Байт": the picture's size, whether it is 4:3, and its file's size.
std::string InfoLine(PictureSize size, std::uint64_t fileBytes);

}  // namespace lumora
