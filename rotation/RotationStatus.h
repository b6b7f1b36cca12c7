#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "rotation/ScheduleLine.h"

namespace lumora {

// What `lumora status` tells of the rotation, read without changing anything.
struct RotationStatus {
    bool on = false;  // a state file exists
    bool paused = false;
    std::optional<ScheduleEntry> current;  // the line before the active one: the picture shown
    std::optional<ScheduleEntry> next;     // the active line: the picture the next step shows
    std::int32_t intervalMinutes = 0;      // 0: a change at logon only
    // When the picture last changed: the state file's time, which every change writes.
    std::optional<std::chrono::system_clock::time_point> lastChange;
};

// Everything but `on` is read only when the rotation is on. Error StateFileDamaged naming the
// state file when its first line names no schedule line, ScheduleLineMissing when the schedule has
// no such line, SettingInvalid for an unreadable Interval or Paused.
RotationStatus ReadRotationStatus(const Registry& registry);

// The moment the session's timer changes the picture next: the last change plus the interval.
// Nothing while paused, when the rotation is off, or when the picture changes at logon only.
std::optional<std::chrono::system_clock::time_point> NextTimedChange(const RotationStatus& status);

// The status as scripts read it, a fact a line, in English whatever the user's language:
//   rotation: on|off
//   paused: yes|no
//   picture: <path>
//   placement: <letter>
//   next: <path>
//   interval: <minutes>|at logon
//   next change: <YYYY-MM-DD HH:MM local time>|at next logon|none while paused
// With the rotation off, the first line alone. `localTime` breaks a moment down (the platform's
// LocalTimeAt, a fixed zone in tests).
std::vector<std::string> FormatRotationStatus(const RotationStatus& status,
                                              std::tm (*localTime)(std::time_t));

}  // namespace lumora
