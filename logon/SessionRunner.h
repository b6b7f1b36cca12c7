#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/Registry.h"
#include "platform/desktop/DesktopDetection.h"
#include "platform/desktop/SessionWatch.h"

namespace lumora {

// What the runner reports while it stays: a failure's summary and its detail.
using RunnerReport = std::function<void(const std::string& summary, const std::string& detail)>;

// Whether the rotation is on as the logon runner sees it: the Run key holds the applier's value and
// the state file is there.
bool RotationRunsAtLogon(const Registry& registry);

// The lock that keeps one runner in a session: a file named after the session's display
// (DISPLAY, else WAYLAND_DISPLAY) in XDG_RUNTIME_DIR, else in the prefix. Empty when the session
// has no display.
std::filesystem::path SessionLockPath(const EnvironmentLookup& environment = ProcessEnvironment);

// Test-only: with LUMORA_INTERVAL_IN_SECONDS=1 the stored "Interval" counts seconds instead of
// minutes, so that tests of the timer take seconds. Users never set it.
inline constexpr char kIntervalInSecondsVariable[] = "LUMORA_INTERVAL_IN_SECONDS";
// What one unit of "Interval" lasts: a minute, a second under kIntervalInSecondsVariable.
std::chrono::seconds IntervalUnit();

// What the logon runner does after the logon while the rotation is on, until the session ends
// or the rotation is switched off:
// - when "Interval" is set, changes the picture (a step and its show) an interval after the last
//   change of any kind, the state file's time, unless "Paused" holds it (resumed after that
//   moment, at once); a change made meanwhile by another program starts the count again;
// - when the monitors' layout changes, shows the current picture again for the new layout once
//   the changes have settled, without advancing the rotation.
// It sleeps in one poll between these: the session's watch, a timer at the moment of the next
// change (the wall clock's, so that after a suspend a change that fell due is made once), and
// the state file's and the registry's folders, so that a change of the settings takes effect
// at once. Each change and show is made by a child (RunStepInChild), so that what a show loads
// does not stay with the waiting runner. Failures of a change are reported and the runner goes
// on. Error when the waiting itself cannot be set up.
void StayInSession(Registry& registry, SessionWatch& watch, const RunnerReport& report);

}  // namespace lumora
