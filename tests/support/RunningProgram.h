#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumora::test {

// Whether `condition` comes true within `patience`, looking ten times a second. For programs
// that act on their own time: the patience is only ever waited out in full when a test fails.
bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds patience);

// A program started in the background with the test's environment, its output and errors
// appended to a file; stopped (SIGTERM) and waited for when this ends, if it still runs.
class RunningProgram {
public:
    RunningProgram(const std::vector<std::string>& command, const std::filesystem::path& output);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Started() const { return pid_ > 0 || exit_.has_value(); }
    // Its exit status once it has ended within `patience` (128 + the signal after a signal);
    // nothing while it runs on.
    std::optional<int> Exit(std::chrono::milliseconds patience);

private:
    pid_t pid_ = -1;
    std::optional<int> exit_;
};

}  // namespace lumora::test
