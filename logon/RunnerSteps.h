#pragma once

#include <optional>
#include <string>
#include <vector>

#include "logon/SessionRunner.h"
#include "platform/Registry.h"

namespace lumora {

// The shows of a runner that stays in the session. Each is made by a child, lumora-logon started
// again with kRunnerStepOption: what a show loads (GIO and dconf for GSettings, the pictures and
// their decoders, the desktop's client libraries) leaves with the child, and the runner waits
// with no more mapped than its watch needs. A new program rather than a fork: the runner's open
// registry (SQLite) must not be used on both sides of a fork.
enum class RunnerStep {
    Logon,      // the desktop values shown at logon, the desktop slideshow kept off
                // (SlideshowsAtLogon.h)
    Change,     // the timer's change: a step and its show (StepAndShow, held while paused), made
                // only if still due once the prefix's lock is held
    ShowAgain,  // the current picture composed again for the monitors as they are now
};

// The option naming the step: "--runner-step=logon|change|again". Internal: not in the usage.
inline constexpr char kRunnerStepOption[] = "--runner-step=";

// The step an argument list asks for; nothing when it is not this option.
std::optional<RunnerStep> RunnerStepAsked(const std::vector<std::string>& arguments);

// In the child: makes the step, each under the prefix's lock as the rotation takes it. A failure,
// and each line the change passed over, is reported with the step's summary. The exit status:
// 0, or 1 when anything was reported.
int MakeRunnerStep(RunnerStep step, Registry& registry, const RunnerReport& report);

// In the runner: makes the step in a child and waits for it. The child reports its own failures;
// one that could not start, or ended without an exit status of its own (a signal), is reported
// here with the step's summary. Whether the step succeeded.
bool RunStepInChild(RunnerStep step, const RunnerReport& report);

}  // namespace lumora
