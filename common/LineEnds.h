#pragma once

#include <cstddef>

namespace lumora {

// Line ends as SplitLines reads them (CR LF, a lone LF, a lone CR), counted without splitting: one
// for every CR and for every LF that does not follow a CR. Finding a line of a long schedule costs
// this count of the lines before it, so it runs 16 or 32 bytes at a time.
//
// The number of line ends in bytes[0, size); `afterCr` says whether the byte before bytes[0] is a
// CR (an LF at bytes[0] then ends no line).
std::size_t CountLineEnds(const char* bytes, std::size_t size, bool afterCr);

}  // namespace lumora
