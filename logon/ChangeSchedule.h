#pragma once

#include <chrono>
#include <optional>

namespace lumora {

// When the timer of the logon runner changes the picture next: an interval after the last change
// of any kind (a step, `lumora next`, Enable), the moment `lumora status` names. A pause holds the
// timer without stopping the count: resumed after the moment has passed, the picture changes at
// once. Fed with what the runner reads at each wake; plain arithmetic, no clock of its own.
class ChangeSchedule {
public:
    using Clock = std::chrono::system_clock;

    // What the runner read: when the picture last changed, the interval (zero: no timer) and
    // whether the rotation is paused.
    void Update(Clock::time_point lastChange, Clock::duration interval, bool paused);
    // A change was tried `now`. Until the picture changes, the next try waits an interval, so
    // that a failure that lasts costs one try an interval, not a busy loop.
    void Tried(Clock::time_point now);

    // The moment to change at; nothing without an interval or while paused.
    std::optional<Clock::time_point> NextChange() const;
    // Whether a change is due `now`.
    bool Due(Clock::time_point now) const;

private:
    Clock::time_point lastChange_{};
    Clock::duration interval_{};
    bool paused_ = false;
    std::optional<Clock::time_point> notBefore_;
};

}  // namespace lumora
