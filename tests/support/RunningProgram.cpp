/*
 * Starts a command in the background with posix_spawnp and the test's environment, its output and
 * errors appended to one file. Exit uses Eventually to poll a non-blocking waitpid, records the
 * status once the child is reaped and sets the id to -1, so the destructor signals and waits only
 * for a child not yet reaped.
 */
#include "tests/support/RunningProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace lumora::test {

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds patience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

RunningProgram::RunningProgram(const std::vector<std::string>& command,
                               const std::filesystem::path& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    // The dup2 runs after the open above, so descriptor 2 joins the same append-mode file as
    // descriptor 1.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<std::string> arguments = command;
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    // On a failed spawn pid_ stays -1 and exit_ stays empty, which Started() reports as false.
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
}

RunningProgram::~RunningProgram() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

std::optional<int> RunningProgram::Exit(std::chrono::milliseconds patience) {
    Eventually(
        [&] {
            int status = 0;
            if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) != pid_) {
                return pid_ <= 0;
            }
            pid_ = -1;
            // A child killed by SIGTERM (15) reads as 143.
            exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return true;
        },
        patience);
    return exit_;
}

}  // namespace lumora::test
