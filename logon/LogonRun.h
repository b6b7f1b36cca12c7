#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Error.h"
#include "platform/Registry.h"

namespace lumora {

// How long one program of the Run key may take before it is stopped and reported.
inline constexpr std::chrono::seconds kLogonProgramTimeLimit{60};

// A Run value's command line as program and arguments: the whole value when it names an existing
// file (an unquoted path with spaces, as Windows takes it); else a quoted program ("...") followed
// by arguments; else words split at white space.
std::vector<std::string> RunValueCommand(std::string_view value);

struct LogonFailure {
    std::string program;  // the Run value's text
    Error reason;         // the first line of its error output, or why it did not run
};

// What Windows does at logon: starts the program of each value of HKLM "...\CurrentVersion\Run",
// one after the other, waiting for each up to the time limit (then it is stopped). The programs see
// LUMORA_LOGON_RUNNER=1. Returns the programs that failed: not found, a non-zero exit, a signal,
// the time limit.
std::vector<LogonFailure> RunLogonPrograms(const Registry& registry,
                                           std::chrono::milliseconds timeLimit);

}  // namespace lumora
