#pragma once

#include "logon/SessionRunner.h"
#include "platform/Registry.h"

namespace lumora {

// The timer's change (StepAndShow, held while paused): one rotation step and the show of its
// picture, under the prefix's lock. Lines passed over are reported. Error as the step or the
// desktop gives it.
void ChangePictureNow(Registry& registry, const RunnerReport& report);

// The current picture composed again for the monitors as they are now and shown (ReshowCurrent),
// the rotation not advanced.
void ShowPictureAgain(Registry& registry);

}  // namespace lumora
