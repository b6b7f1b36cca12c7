#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/Error.h"

namespace lumora {

struct ProcessOutcome {
    std::string program;    // the program as given
    bool started = false;   // false: the program could not be started (not found, not executable)
    bool timedOut = false;  // stopped at the time limit
    int exitCode = -1;      // the exit status, or -1 after a signal or when not started
    int signal = 0;         // the signal that ended it, 0 if none
    std::string output;     // what it wrote to stdout
    std::string errors;     // what it wrote to stderr
    int startError = 0;     // why it could not be started (errno), when it was given at all

    bool Succeeded() const { return started && !timedOut && exitCode == 0; }
};

// Runs a program with the arguments as given (the first is the program, looked up in PATH when it
// has no "/"), never through a shell, and waits for it. With a time limit the program and the
// children it left in its process group are stopped when the limit passes. `environment` adds or
// replaces variables ("NAME=value") for the child only.
ProcessOutcome RunChildProcess(const std::vector<std::string>& arguments,
                               std::optional<std::chrono::milliseconds> timeLimit = std::nullopt,
                               const std::vector<std::string>& environment = {});

// Why a program that did not succeed failed, for reports: the first line of its error output, or
// else how it ended (not started, the time limit, a signal, its exit code).
Error ProcessFailure(const ProcessOutcome& outcome);

}  // namespace lumora
