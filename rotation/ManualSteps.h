#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/Registry.h"
#include "rotation/RotationStep.h"
#include "rotation/SessionMonitorLayout.h"

namespace lumora {

// The changes of picture between logons: the user's commands (lumora, lumoset's buttons) and the
// session's own (a timer, a change of monitors). Each holds the prefix's lock (PrefixLock) for the
// whole change and its show, goes through the rotation step (RunRotationStep, hence StepProtocol)
// and shows the result on the desktop at once when there is a graphical session
// (InGraphicalSession); without one the step is complete and the next logon shows it.
//
// Each refuses with Error RotationOff, changing nothing, when the rotation is off (no state file),
// and with Error StateFileDamaged naming the state file when its first line names no schedule line:
// a logon passes such a file over quietly, a user is told what to do.

// Whether a step runs while the user holds the picture (ReadPaused): the timer's step is held, a
// user who asks for a picture gets it and the pause stays.
enum class WhenPaused { Hold, Act };

struct ShownStep {
    bool held = false;  // paused, and WhenPaused::Hold: nothing was read or changed
    RotationStepOutcome step;
    bool shown = false;  // the desktop was asked to show the new values
};

// One step forward, exactly as a logon takes it, then shown.
ShownStep StepAndShow(Registry& registry, WhenPaused whenPaused,
                      const MonitorSource& monitors = SessionMonitorLayout);

// Back one picture (StepTarget::Previous), then shown: the next StepAndShow shows the current
// picture again. Acts while paused.
ShownStep StepBackAndShow(Registry& registry, const MonitorSource& monitors = SessionMonitorLayout);

// The current picture prepared again, for the monitors as they are now, and shown; the state keeps
// its place (StepTarget::Current) and its file's time, the time of the last change. Acts while
// paused, since the picture stays the same. Error from the picture, with the state and the desktop
// left as they were, when it cannot be prepared.
ShownStep ReshowCurrent(Registry& registry, const MonitorSource& monitors = SessionMonitorLayout);

// WritePaused, under the lock. Error RotationOff, changing nothing, when the rotation is off.
void SetRotationPaused(Registry& registry, bool paused);

// When the picture last changed (a step of any kind, Enable): the state file's modification time,
// which ReshowCurrent keeps. The session's timer and the status count the interval from it.
// Nothing when there is no state file or its time cannot be read.
std::optional<std::chrono::system_clock::time_point> LastPictureChange(
    const std::filesystem::path& statePath);

// The state file as the rotation keeps it: Error RotationOff when there is none.
std::filesystem::path RequireRotationOn(const Registry& registry);

// The active index of the state file (the schedule line the next step shows). Error RotationOff
// without a state file; StateFileDamaged naming it when its first line names no line.
std::int32_t ReadActiveLine(const Registry& registry);

}  // namespace lumora
