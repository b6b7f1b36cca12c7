#include "logon/RunnerSteps.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <exception>
#include <string_view>

#include "logon/SlideshowsAtLogon.h"
#include "messages/UserMessages.h"
#include "platform/ChildProcess.h"
#include "platform/PrefixLock.h"
#include "platform/desktop/DesktopDetection.h"
#include "rotation/DesktopWallpaper.h"
#include "rotation/ManualSteps.h"
#include "rotation/Settings.h"

extern char** environ;

namespace lumora {
namespace {

struct StepName {
    RunnerStep step;
    std::string_view name;
    ReportText summary;
};

constexpr std::array<StepName, 3> kSteps{{
    {RunnerStep::Logon, "logon", ReportText::LogonStepFailed},
    {RunnerStep::Change, "change", ReportText::TimedChangeFailed},
    {RunnerStep::ShowAgain, "again", ReportText::ReshowFailed},
}};

const StepName& Named(RunnerStep step) {
    for (const StepName& named : kSteps) {
        if (named.step == step) {
            return named;
        }
    }
    return kSteps.front();
}

// The program running now, whatever its name or place: the child is the runner's own build even
// when an upgrade has replaced the file meanwhile.
constexpr char kThisProgram[] = "/proc/self/exe";

// Starts the child and waits for it; the outcome as RunChildProcess gives one, without the output,
// which the child writes where the runner does.
ProcessOutcome RunThisProgram(const std::string& option) {
    ProcessOutcome outcome;
    outcome.program = "lumora-logon";
    std::string program = outcome.program;
    std::string argument = option;
    std::array<char*, 3> argv{program.data(), argument.data(), nullptr};
    pid_t child = -1;
    if (const int failure =
            ::posix_spawn(&child, kThisProgram, nullptr, nullptr, argv.data(), environ);
        failure != 0) {
        outcome.startError = failure;
        return outcome;
    }
    outcome.started = true;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            outcome.startError = errno;
            outcome.started = false;
            return outcome;
        }
    }
    if (WIFEXITED(status)) {
        outcome.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
    return outcome;
}

// Whether the timer's change is still due under the prefix's lock: the runner decided on it
// before the child could take the lock, and an interval removed or a change made meanwhile (by
// the user, by another program) has the last word.
bool StillDue(const Registry& registry) {
    const std::chrono::seconds interval = ReadIntervalMinutes(registry) * IntervalUnit();
    const std::optional<std::chrono::system_clock::time_point> lastChange =
        LastPictureChange(StateFilePath(ReadWindowsDirectory(registry)));
    return interval > std::chrono::seconds::zero() &&
           (!lastChange || *lastChange + interval <= std::chrono::system_clock::now());
}

void ReportSlideshowsAgain(const std::vector<std::string>& entries, const RunnerReport& report) {
    if (entries.empty()) {
        return;
    }
    std::string named;
    for (const std::string& entry : entries) {
        named += (named.empty() ? "" : ", ") + entry;
    }
    report(UserMessages().Text(ReportText::SlideshowOnAgain),
           UserMessages().Text(ReportText::SlideshowOffAgain, {named}));
}

}  // namespace

std::optional<RunnerStep> RunnerStepAsked(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1 || !arguments.front().starts_with(kRunnerStepOption)) {
        return std::nullopt;
    }
    const std::string_view name =
        std::string_view(arguments.front()).substr(std::string_view(kRunnerStepOption).size());
    for (const StepName& named : kSteps) {
        if (named.name == name) {
            return named.step;
        }
    }
    return std::nullopt;
}

int MakeRunnerStep(RunnerStep step, Registry& registry, const RunnerReport& report) {
    const std::string summary = UserMessages().Text(Named(step).summary);
    try {
        switch (step) {
            case RunnerStep::Logon:
                ApplyDesktopWallpaper(registry);
                // Once the desktop is up: its own slideshow, found running again, is switched off
                // once more, and that is no failure of the logon.
                ReportSlideshowsAgain(SwitchOffSlideshowsAgain(registry, DetectDesktop()), report);
                return 0;
            case RunnerStep::Change: {
                const PrefixLock lock;
                if (!StillDue(registry)) {
                    return 0;
                }
                const ShownStep shown = StepAndShow(registry, WhenPaused::Hold);
                for (const PassedOverLine& skipped : shown.step.passedOver) {
                    report(summary, UserMessages().Text(
                                        ReportText::PassedOverLine,
                                        {std::to_string(skipped.line), UserText(skipped.reason)}));
                }
                return shown.step.passedOver.empty() ? 0 : 1;
            }
            case RunnerStep::ShowAgain:
                ReshowCurrent(registry);
                return 0;
        }
    } catch (const Error& error) {
        report(summary, UserText(error));
    } catch (const std::exception& error) {
        report(summary, error.what());
    }
    return 1;
}

bool RunStepInChild(RunnerStep step, const RunnerReport& report) {
    const ProcessOutcome outcome =
        RunThisProgram(std::string(kRunnerStepOption) + std::string(Named(step).name));
    // Exit status 1: the child has reported what went wrong.
    if (outcome.Succeeded() || (outcome.started && outcome.exitCode == 1)) {
        return outcome.Succeeded();
    }
    report(UserMessages().Text(Named(step).summary), UserText(ProcessFailure(outcome)));
    return false;
}

}  // namespace lumora
