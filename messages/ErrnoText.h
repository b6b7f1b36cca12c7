#pragma once

#include <string>

namespace lumora {

// The reason behind a C library error number (errno): the common file errors in Russian, any
// other in the C library's own words.
std::string RussianErrnoText(int errorNumber);
// The same in English; any other number in the C library's words, English in the C locale the
// programs keep (they never call setlocale).
std::string EnglishErrnoText(int errorNumber);

}  // namespace lumora
