#pragma once

#include <cstdint>

#include "common/TextLineReader.h"

namespace lumora {

// The schedule's lines in their round: after the last comes line 1 again.

// The line after `line`, back to 1 after the last. An index of 2^31 - 1 wraps instead of
// overflowing.
std::int32_t LineAfter(std::int32_t line, TextLineReader& schedule);

// The line before `line`, the last before line 1. Counting the lines reads the whole schedule:
// only going back needs it.
std::int32_t LineBefore(std::int32_t line, TextLineReader& schedule);

}  // namespace lumora
