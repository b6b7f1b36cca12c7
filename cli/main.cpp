// lumora: the rotation from the command line, between logons: the next or the previous picture
// now, a pause and its end, and the rotation's status for people and scripts.
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "messages/ProgramOptions.h"
#include "messages/UserMessages.h"
#include "platform/CommandLine.h"
#include "platform/Error.h"
#include "platform/ErrorReport.h"
#include "platform/LocalTime.h"
#include "platform/Registry.h"
#include "rotation/ManualSteps.h"
#include "rotation/RotationStatus.h"
#include "rotation/Settings.h"

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

void ReportError(const std::string& text) {
    std::cerr << lumora::UserMessages().Text(lumora::ReportText::ErrorLine, {text}) << '\n';
}

int UsageError(const lumora::Error& error) {
    ReportError(lumora::UserText(error));
    std::cerr << lumora::UserMessages().Pattern(lumora::ReportText::LumoraUsage);
    return kUsage;
}

// Each picture passed over, a line each, as lumo4 reports them; then whether the desktop shows
// the picture now or at the next logon.
int Report(const lumora::ShownStep& shown) {
    const lumora::MessageCatalogue& messages = lumora::UserMessages();
    for (const auto& skipped : shown.step.passedOver) {
        std::cerr << messages.Text(lumora::ReportText::PassedOverLine,
                                   {std::to_string(skipped.line), lumora::UserText(skipped.reason)})
                  << '\n';
    }
    if (shown.step.valuesWritten && !shown.shown) {
        std::cerr << messages.Text(lumora::ReportText::NoGraphicalSession) << '\n';
    }
    return shown.step.passedOver.empty() ? kDone : kFailed;
}

// A picture asked for while paused is shown, and the pause stays: said once, on stderr.
void TellStillPaused(const lumora::Registry& registry) {
    if (lumora::ReadPaused(registry)) {
        std::cerr << lumora::UserMessages().Text(lumora::ReportText::LumoraStillPaused) << '\n';
    }
}

int RunCommand(std::string_view command, lumora::Registry& registry) {
    if (command == "next") {
        const int status = Report(lumora::StepAndShow(registry, lumora::WhenPaused::Act));
        TellStillPaused(registry);
        return status;
    }
    if (command == "previous") {
        const int status = Report(lumora::StepBackAndShow(registry));
        TellStillPaused(registry);
        return status;
    }
    if (command == "pause" || command == "resume") {
        lumora::SetRotationPaused(registry, command == "pause");
        return kDone;
    }
    for (const std::string& line :
         lumora::FormatRotationStatus(lumora::ReadRotationStatus(registry), lumora::LocalTimeAt)) {
        std::cout << line << '\n';
    }
    return kDone;
}

bool IsCommand(std::string_view word) {
    return word == "next" || word == "previous" || word == "pause" || word == "resume" ||
           word == "status";
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = lumora::CommandLineArguments(argc, argv);
    if (args.empty()) {
        return UsageError(lumora::Error(lumora::ErrorKind::CommandMissing));
    }
    // --help and --version answer before anything is opened, let alone changed.
    if (lumora::IsHelpOrVersion(args.front())) {
        return *lumora::AnswerProgramOptions("lumora", lumora::ReportText::LumoraUsage, args,
                                             std::cout, std::cerr);
    }
    if (!IsCommand(args.front())) {
        return UsageError(lumora::Error(lumora::ErrorKind::CommandUnknown, {args.front()}));
    }
    if (args.size() > 1) {
        return UsageError(lumora::Error(lumora::ErrorKind::ArgumentUnknown, {args[1]}));
    }
    try {
        auto registry = lumora::OpenRegistry();
        return RunCommand(args.front(), *registry);
    } catch (const lumora::Error& error) {
        ReportError(lumora::UserText(error));
        return kFailed;
    } catch (const std::exception& error) {
        ReportError(error.what());
        return kFailed;
    }
}
