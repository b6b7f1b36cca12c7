#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumora {

// A line ends at CR LF, a lone LF or a lone CR; the last line needs no line end; an empty text has
// no lines. Lines are not trimmed. The one reading of line ends for every text file the system
// reads: schedule, state and list files, and .reg files.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace lumora
