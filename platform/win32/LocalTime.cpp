/*
 * Converts the current or a given time_t to local broken-down time with localtime_s.
 */
#include "platform/LocalTime.h"

namespace lumora {

std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    return local;
}

std::tm LocalTimeAt(std::time_t moment) {
    std::tm local{};
    localtime_s(&local, &moment);
    return local;
}

}  // namespace lumora
