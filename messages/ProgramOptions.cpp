/*
 * Handles --help, -h and --version for a program whose arguments are only these. With no arguments
 * it gives nothing, so the caller goes on. Any other argument is reported as unknown, with the
 * usage on the error stream and status 2. Otherwise the first argument chooses between the usage
 * text and the version line, with status 0.
 */
#include "messages/ProgramOptions.h"

#include <algorithm>

#include "messages/UserMessages.h"
#include "platform/Error.h"

namespace lumora {
namespace {

bool IsHelp(std::string_view argument) {
    return argument == "--help" || argument == "-h";
}

}  // namespace

std::string_view ProjectVersion() {
    return LUMORA_VERSION;
}

std::string VersionLine(std::string_view program) {
    return std::string(program) + " (Lumora) " + std::string(ProjectVersion()) + "\n";
}

bool IsHelpOrVersion(std::string_view argument) {
    return IsHelp(argument) || argument == "--version";
}

std::optional<int> AnswerProgramOptions(std::string_view program, ReportText usage,
                                        const std::vector<std::string>& args, std::ostream& out,
                                        std::ostream& err) {
    if (args.empty()) {
        return std::nullopt;
    }
    // For example, with {"--help", "-x"}, "-x" is found here and reported, and nothing goes to
    // out.
    const auto unknown = std::find_if_not(
        args.begin(), args.end(), [](const std::string& arg) { return IsHelpOrVersion(arg); });
    const MessageCatalogue& messages = UserMessages();
    if (unknown != args.end()) {
        err << messages.Text(ReportText::ErrorLine,
                             {messages.Text(Error(ErrorKind::ArgumentUnknown, {*unknown}))})
            << '\n'
            << messages.Pattern(usage);
        return 2;
    }
    // The first of them answers, as GNU programs do.
    if (IsHelp(args.front())) {
        out << messages.Pattern(usage);
    } else {
        out << VersionLine(program);
    }
    return 0;
}

}  // namespace lumora
