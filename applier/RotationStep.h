#pragma once

#include "platform/Registry.h"

namespace lumora {

// One rotation step, as run at every logon: delete the bitmap the last step generated (and any
// bitmap a step cut short had announced), apply the schedule line named by the state file, advance
// the state file, write the desktop's wallpaper values. A bitmap's name is recorded in the state
// file before the bitmap is written, so that an interruption at any moment leaves nothing the next
// step or Disable cannot find. Throws Error at the first operation that fails; what was done
// before stays done, except that a picture that cannot be prepared leaves the state file as it was,
// and a state file that cannot be saved takes the new bitmap with it. A state file without an
// active index ends the step quietly after the deletion. Returns whether the desktop's wallpaper
// values were written.
bool RunRotationStep(Registry& registry);

}  // namespace lumora
