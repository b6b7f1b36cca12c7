#pragma once

#include <optional>
#include <string>
#include <system_error>

namespace lumora {

// How the reason of a failed operating-system call is put into words. A C library error number
// (errno) is worded by the message catalogues, in the user's language; any other code in the
// operating system's own words (Windows words its own codes in the language of its installation).

// The C library error number the code carries, or nothing when it is no such number.
std::optional<int> ErrnoNumberOf(const std::error_code& error);
// The operating system's own words for a code that is no C library error number.
std::string OwnSystemText(const std::error_code& error);

}  // namespace lumora
