// lumora-logon: started by the desktop session at logon (its autostart entry), it does what
// Windows does then: runs the programs of the Run key, then shows the desktop values. While the
// rotation is on it then stays in the session, one per session: it changes the picture at the
// interval the user set and shows it again when monitors come and go (SessionRunner.h).
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "logon/LogonRun.h"
#include "logon/RunnerSteps.h"
#include "logon/SessionRunner.h"
#include "messages/ProgramOptions.h"
#include "messages/UserMessages.h"
#include "platform/CommandLine.h"
#include "platform/Error.h"
#include "platform/ErrorReport.h"
#include "platform/LockFile.h"
#include "platform/Registry.h"
#include "platform/desktop/DesktopDetection.h"
#include "platform/desktop/DesktopNotification.h"
#include "platform/desktop/LogonSession.h"
#include "platform/desktop/SessionWatch.h"

namespace {

// A failure goes to stderr, to <prefix>/logon.log and to the desktop's notifications.
void Report(const std::string& summary, const std::string& detail) noexcept {
    const std::string line = summary + ": " + detail;
    lumora::ReportToStderr(line);
    lumora::AppendToLog("logon.log", line);
    lumora::NotifyDesktop(summary, detail);
}

void ReportFailure(const std::string& detail) {
    Report(lumora::UserMessages().Text(lumora::ReportText::LogonStepFailed), detail);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = lumora::CommandLineArguments(argc, argv);
    // A show of the runner that stays, in a child of its own (RunnerSteps.h).
    if (const std::optional<lumora::RunnerStep> step = lumora::RunnerStepAsked(arguments)) {
        try {
            auto registry = lumora::OpenRegistry();
            return lumora::MakeRunnerStep(*step, *registry, Report);
        } catch (const lumora::Error& error) {
            ReportFailure(lumora::UserText(error));
        } catch (const std::exception& error) {
            ReportFailure(error.what());
        }
        return 1;
    }
    // --help and --version answer before any program is run.
    if (const auto answered = lumora::AnswerProgramOptions(
            "lumora-logon", lumora::ReportText::LogonUsage, arguments, std::cout, std::cerr)) {
        return *answered;
    }
    int status = 0;
    try {
        auto registry = lumora::OpenRegistry();
        // With the rotation on the runner stays, and one is enough: a second one started in the
        // same session (a second autostart, a hand) leaves at once, before it advances anything.
        std::unique_ptr<lumora::LockFile> sessionLock;
        std::unique_ptr<lumora::SessionWatch> watch;
        if (lumora::RotationRunsAtLogon(*registry) && lumora::InGraphicalSession()) {
            if (const auto lockPath = lumora::SessionLockPath(); !lockPath.empty()) {
                sessionLock = std::make_unique<lumora::LockFile>(lockPath);
                if (!sessionLock->TryLock()) {
                    return 0;
                }
            }
            // Watching from before the logon's show: monitors that change meanwhile are not
            // missed. Without a session to follow, the logon is all there is.
            try {
                watch = lumora::WatchSession(lumora::DetectSessionDesktop());
            } catch (const lumora::Error& error) {
                ReportFailure(lumora::UserText(error));
                status = 1;
            }
        }
        for (const auto& failure :
             lumora::RunLogonPrograms(*registry, lumora::kLogonProgramTimeLimit)) {
            Report(lumora::UserMessages().Text(lumora::ReportText::LogonProgramFailed),
                   "\"" + failure.program + "\": " + lumora::UserText(failure.reason));
            status = 1;
        }
        // The desktop shows what the values name, whatever the programs did; a runner that stays
        // shows in a child, and stays all the same when it fails: the next change or monitor may
        // well succeed.
        if (watch) {
            if (!lumora::RunStepInChild(lumora::RunnerStep::Logon, Report)) {
                status = 1;
            }
        } else if (lumora::MakeRunnerStep(lumora::RunnerStep::Logon, *registry, Report) != 0) {
            status = 1;
        }
        if (watch) {
            lumora::StayInSession(*registry, *watch, Report);
        }
    } catch (const lumora::Error& error) {
        ReportFailure(lumora::UserText(error));
        status = 1;
    } catch (const std::exception& error) {
        ReportFailure(error.what());
        status = 1;
    }
    return status;
}
