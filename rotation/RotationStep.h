#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/Registry.h"
#include "rotation/SessionMonitorLayout.h"

namespace lumora {

// A schedule line whose picture could not be prepared (gone, unreadable, damaged, refused) and
// that the step passed over, with the error's text.
struct PassedOverLine {
    std::int32_t line = 0;
    Error reason;
};

// The schedule line a step shows, and the active index it leaves.
enum class StepTarget {
    // The active line, as at every logon; the state names the line after the one shown. Lines that
    // cannot be prepared are passed over forwards.
    Next,
    // The line before the current one; the state names the line after the one shown, so that the
    // next step shows the current picture again. Lines that cannot be prepared are passed over
    // backwards; when none prepares, the state stays.
    Previous,
    // The current line, prepared again (for the monitors as they are now); the state stays. A
    // picture that cannot be prepared is the error, with the desktop and the state left alone.
    Current,
};

struct RotationStepOutcome {
    bool valuesWritten = false;  // the desktop's wallpaper values name a new picture
    std::vector<PassedOverLine> passedOver;
};

// One rotation step, as run at every logon, holding the prefix's lock (PrefixLock) throughout:
// apply the schedule line named by the state file, advance the state file, write the desktop's
// wallpaper values, then delete the bitmap the last step generated (and any bitmap a step cut
// short had announced); the temporary files of state and schedule writes that were killed go
// first. A bitmap's name is recorded in the state file before the bitmap is written, so that an
// interruption at any moment leaves nothing the next step or Disable cannot find: the writes go
// through StepProtocol, as Enable's do.
//
// A line whose picture cannot be prepared does not stop the rotation: the step goes on with the
// following lines, at most once round the schedule, applies the first that prepares and moves the
// state past every line it passed over; when none prepares (the pictures' drive not mounted), the
// desktop keeps its picture: nothing is deleted or written but the state, which moves on by one
// line. One bad file (a moved picture, an unmounted drive) would otherwise be retried at
// every logon for good. Every other failure throws Error at the operation that fails (what was
// done before stays done, and the earlier bitmaps stay): the stored resolution, the state or
// schedule file unreadable or too large (kStateFileByteLimit, kTextFileByteLimit), the active
// index outside the schedule, the state file or the desktop values unwritable; a state file that
// cannot be saved takes the new bitmap with it. A state file without an active index ends the step
// quietly after deleting the bitmaps it names.
//
// A «Лучший вид» picture is also composed for every other monitor size `monitors` answers
// (asked only when such a line comes up); those bitmaps go the way of the main one.
//
// `target` chooses the line: a logon's step takes the active one. Going back (StepTarget::Previous)
// and showing the current picture again (StepTarget::Current) count the picture shown now as the
// line before the active one, as every step that showed a picture leaves it.
RotationStepOutcome RunRotationStep(Registry& registry,
                                    const MonitorSource& monitors = SessionMonitorLayout,
                                    StepTarget target = StepTarget::Next);

}  // namespace lumora
