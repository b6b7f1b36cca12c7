#include "rotation/ScheduleOrder.h"

#include <cstddef>
#include <limits>

namespace lumora {

std::int32_t LineAfter(std::int32_t line, TextLineReader& schedule) {
    // Computed in 64 bits so that 2147483647 + 1 is compared rather than overflowed; it wraps to
    // 1.
    const std::int64_t following = std::int64_t{line} + 1;
    return following > std::numeric_limits<std::int32_t>::max() ||
                   !schedule.HasLine(static_cast<std::size_t>(following))
               ? 1
               : static_cast<std::int32_t>(following);
}

std::int32_t LineBefore(std::int32_t line, TextLineReader& schedule) {
    if (line > 1) {
        return line - 1;
    }
    const std::size_t count = schedule.LineCount();
    // A count above 2^31 - 1 is clamped, since the line must fit an int32.
    return count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())
               ? std::numeric_limits<std::int32_t>::max()
               : static_cast<std::int32_t>(count);
}

}  // namespace lumora
