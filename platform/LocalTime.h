#pragma once

#include <ctime>

namespace lumora {

// The moment's local time, broken down by the C library's thread-safe call of the platform.
std::tm LocalTimeNow();
// The moment broken down in the local time zone, likewise.
std::tm LocalTimeAt(std::time_t moment);

}  // namespace lumora
