// lumora-logon: started by the desktop session at logon (its autostart entry), it does what
// Windows does then: runs the programs of the Run key, then shows the desktop values.
#include <exception>
#include <iostream>
#include <string>

#include "logon/LogonRun.h"
#include "messages/ProgramOptions.h"
#include "messages/UserMessages.h"
#include "platform/CommandLine.h"
#include "platform/Error.h"
#include "platform/ErrorReport.h"
#include "platform/Registry.h"
#include "platform/desktop/DesktopNotification.h"
#include "rotation/DesktopWallpaper.h"

namespace {

// A failure goes to stderr, to <prefix>/logon.log and to the desktop's notifications.
void Report(const std::string& summary, const std::string& detail) noexcept {
    const std::string line = summary + ": " + detail;
    lumora::ReportToStderr(line);
    lumora::AppendToLog("logon.log", line);
    lumora::NotifyDesktop(summary, detail);
}

}  // namespace

int main(int argc, char** argv) {
    // --help and --version answer before any program is run.
    if (const auto answered = lumora::AnswerProgramOptions(
            "lumora-logon", lumora::ReportText::LogonUsage,
            lumora::CommandLineArguments(argc, argv), std::cout, std::cerr)) {
        return *answered;
    }
    int status = 0;
    try {
        auto registry = lumora::OpenRegistry();
        for (const auto& failure :
             lumora::RunLogonPrograms(*registry, lumora::kLogonProgramTimeLimit)) {
            Report(lumora::UserMessages().Text(lumora::ReportText::LogonProgramFailed),
                   "\"" + failure.program + "\": " + lumora::UserText(failure.reason));
            status = 1;
        }
        // The desktop shows what the values name, whatever the programs did.
        lumora::ApplyDesktopWallpaper(*registry);
    } catch (const lumora::Error& error) {
        Report(lumora::UserMessages().Text(lumora::ReportText::LogonStepFailed),
               lumora::UserText(error));
        status = 1;
    } catch (const std::exception& error) {
        Report(lumora::UserMessages().Text(lumora::ReportText::LogonStepFailed), error.what());
        status = 1;
    }
    return status;
}
