// lumo4: started at every logon, performs one rotation step, shows its picture and ends.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "messages/ProgramOptions.h"
#include "messages/UserMessages.h"
#include "platform/CommandLine.h"
#include "platform/Error.h"
#include "platform/ErrorReport.h"
#include "platform/PrefixLock.h"
#include "platform/Registry.h"
#include "platform/desktop/LogonSession.h"
#include "rotation/DesktopWallpaper.h"
#include "rotation/RotationStep.h"
#include "rotation/Settings.h"

namespace {

// One report for all the lines passed over, a line each: the logon runner notifies the first line,
// and on Windows one message box stands for the step.
std::string PassedOverReport(const std::vector<lumora::PassedOverLine>& passedOver) {
    std::string report;
    for (const auto& skipped : passedOver) {
        report += (report.empty() ? "" : "\n") +
                  lumora::UserMessages().Text(
                      lumora::ReportText::PassedOverLine,
                      {std::to_string(skipped.line), lumora::UserText(skipped.reason)});
    }
    return report;
}

}  // namespace

int main(int argc, char** argv) {
    // --help and --version answer before anything is opened, let alone changed.
    if (const auto answered = lumora::AnswerProgramOptions("lumo4", lumora::ReportText::Lumo4Usage,
                                                           lumora::CommandLineArguments(argc, argv),
                                                           std::cout, std::cerr)) {
        return *answered;
    }
    try {
        // The whole run, the show included, is one step: another started now waits for it.
        const lumora::PrefixLock lock;
        auto registry = lumora::OpenRegistry();
        // The user holds the picture (lumora pause): a logon leaves it and the state alone.
        if (lumora::ReadPaused(*registry)) {
            return 0;
        }
        const lumora::RotationStepOutcome outcome = lumora::RunRotationStep(*registry);
        if (!outcome.passedOver.empty()) {
            lumora::ReportApplierError(PassedOverReport(outcome.passedOver));
        }
        // At logon the runner shows the desktop values once every Run program has ended, as the
        // desktop does on Windows; started any other way, the step shows its own picture.
        if (outcome.valuesWritten && !lumora::StartedByLogonRunner()) {
            if (lumora::InGraphicalSession()) {
                lumora::ApplyDesktopWallpaper(*registry);
            } else {
                // Run from a terminal, ssh or cron: the step is complete, there is just no desktop
                // to show it on yet.
                lumora::ReportToStderr(
                    lumora::UserMessages().Text(lumora::ReportText::NoGraphicalSession));
            }
        }
        // A picture passed over is a failure, even when another one took its place.
        return outcome.passedOver.empty() ? 0 : 1;
    } catch (const lumora::Error& error) {
        // A failed step must not read as success to whoever started us.
        lumora::ReportApplierError(lumora::UserText(error));
        return 1;
    } catch (const std::exception& error) {
        lumora::ReportApplierError(error.what());
        return 1;
    }
}
