#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lumora {

// How often the rotation changes the picture, as the options dialog's «Смена обоев» sets it: 0 at
// logon only, else every so many minutes (1 to kLongestIntervalMinutes, rotation/Settings.h).

// The counts of minutes the dialog offers; any other in the range may be typed.
std::span<const std::int32_t> OfferedIntervalMinutes();

// The count shown and typed when none was chosen yet.
inline constexpr std::int32_t kDefaultIntervalMinutes = 15;

// The minutes a typed text names: a whole number from 1 to kLongestIntervalMinutes, blanks around
// it allowed. Error IntegerOutsideRange naming the text as typed otherwise.
std::int32_t ParseIntervalText(std::string_view text);

}  // namespace lumora
