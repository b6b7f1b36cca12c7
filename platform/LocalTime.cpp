/*
 * Both functions break a time_t into local time with localtime_r, filling a zeroed tm.
 */
#include "platform/LocalTime.h"

namespace lumora {

std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::tm LocalTimeAt(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    return local;
}

}  // namespace lumora
