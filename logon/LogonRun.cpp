/*
 * Turns Run values into argument lists and runs them one after another, collecting those that
 * fail. RunValueCommand tries its readings in order: an existing file, then a quoted program, then
 * plain words. RunLogonPrograms passes each value through it, skips blank ones, and runs each
 * child with the marker variable set.
 */
#include "logon/LogonRun.h"

#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/desktop/LogonSession.h"

namespace lumora {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // A non-blank was found, so find_last_not_of cannot give npos here. For example, "  a b "
    // gives "a b".
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

void AppendWords(std::string_view text, std::vector<std::string>& words) {
    while (true) {
        const std::size_t start = text.find_first_not_of(kBlanks);
        if (start == std::string_view::npos) {
            return;
        }
        const std::size_t end = text.find_first_of(kBlanks, start);
        // When end is npos, substr takes the rest of the text as the last word.
        words.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return;
        }
        // Drops the text up to the blank, so the next search starts after this word.
        text.remove_prefix(end);
    }
}

}  // namespace

std::vector<std::string> RunValueCommand(std::string_view value) {
    value = Trimmed(value);
    std::vector<std::string> command;
    if (value.empty()) {
        return command;
    }
    // Checked before quotes or splitting, so an unquoted path with spaces that names an existing
    // file stays one program.
    if (FileExists(PathFromUtf8(value))) {
        command.emplace_back(value);
        return command;
    }
    if (value.front() == '"') {
        const std::size_t closing = value.find('"', 1);
        command.emplace_back(
            value.substr(1, closing == std::string_view::npos ? value.npos : closing - 1));
        if (closing != std::string_view::npos) {
            AppendWords(value.substr(closing + 1), command);
        }
        return command;
    }
    AppendWords(value, command);
    return command;
}

std::vector<LogonFailure> RunLogonPrograms(const Registry& registry,
                                           std::chrono::milliseconds timeLimit) {
    std::vector<LogonFailure> failures;
    if (!registry.KeyExists(RegistryRoot::LocalMachine, kLogonRunKey)) {
        return failures;
    }
    const std::string marker = std::string(kLogonRunnerVariable) + "=1";
    for (const RegistryValue& value :
         registry.ListValues(RegistryRoot::LocalMachine, kLogonRunKey)) {
        const std::vector<std::string> command = RunValueCommand(value.data);
        if (command.empty()) {
            continue;
        }
        const ProcessOutcome outcome = RunChildProcess(command, timeLimit, {marker});
        if (!outcome.Succeeded()) {
            // Reported by the value's own text, not by the split command.
            failures.push_back({value.data, ProcessFailure(outcome)});
        }
    }
    return failures;
}

}  // namespace lumora
