/*
 * Holds what the runner last read. The next change is the later of the last change plus the
 * interval and any retry time set by Tried.
 */
#include "logon/ChangeSchedule.h"

#include <algorithm>

namespace lumora {

void ChangeSchedule::Update(Clock::time_point lastChange, Clock::duration interval, bool paused) {
    if (lastChange != lastChange_) {
        lastChange_ = lastChange;
        notBefore_.reset();  // a new change, a new count
    }
    interval_ = interval;
    paused_ = paused;
}

void ChangeSchedule::Tried(Clock::time_point now) {
    notBefore_ = now + interval_;
}

std::optional<ChangeSchedule::Clock::time_point> ChangeSchedule::NextChange() const {
    if (paused_ || interval_ <= Clock::duration{}) {
        return std::nullopt;
    }
    const Clock::time_point next = lastChange_ + interval_;
    // For example, a last change at 10:00 with a 30-minute interval, tried at 10:45, gives
    // max(10:30, 11:15), which is 11:15.
    return notBefore_ ? std::max(next, *notBefore_) : next;
}

bool ChangeSchedule::Due(Clock::time_point now) const {
    const auto next = NextChange();
    return next && *next <= now;
}

}  // namespace lumora
