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
    // The picture shown: the primary monitor's, else the line before the active one.
    std::optional<ScheduleEntry> current;
    bool perMonitor = false;  // every monitor a picture of its own from the next change on
    // After a step that gave every monitor its own: each monitor's line, in picture order.
    std::vector<ScheduleEntry> monitorPictures;
    std::optional<ScheduleEntry> next;  // the active line: the picture the next step shows
    std::int32_t intervalMinutes = 0;   // 0: a change at logon only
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
//   monitors: one picture for all|a picture each
//   monitor <n>: <path>              (after a step that gave every monitor its own, for each
//   monitor <n> placement: <letter>   monitor in picture order: the primary, then left to right)
// With the rotation off, the first line alone. `localTime` breaks a moment down (the platform's
// LocalTimeAt, a fixed zone in tests).
std::vector<std::string> FormatRotationStatus(const RotationStatus& status,
                                              std::tm (*localTime)(std::time_t));

}  // namespace lumora
