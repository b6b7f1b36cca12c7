#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <thread>

#include "platform/Error.h"

extern char** environ;

namespace lumora {
namespace {

// A pipe whose two ends close with it.
class Pipe {
public:
    Pipe() {
        if (pipe2(ends_.data(), O_CLOEXEC) != 0) {
            const int error = errno;
            throw Error(ErrorKind::PipeCreateFailed, {}, SystemError(error));
        }
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int Read() const { return ends_[0]; }
    int Write() const { return ends_[1]; }
    void CloseRead() { Close(ends_[0]); }
    void CloseWrite() { Close(ends_[1]); }

private:
    static void Close(int& descriptor) {
        if (descriptor >= 0) {
            close(descriptor);
            descriptor = -1;
        }
    }
    std::array<int, 2> ends_{-1, -1};
};

// posix_spawn's file actions and attributes, destroyed with the object.
struct SpawnSetup {
    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attributes{};
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

std::string_view VariableName(std::string_view entry) {
    return entry.substr(0, entry.find('='));
}

std::vector<std::string> MergedEnvironment(const std::vector<std::string>& overrides) {
    std::vector<std::string> merged;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view name = VariableName(*entry);
        bool replaced = false;
        for (const auto& override : overrides) {
            replaced = replaced || VariableName(override) == name;
        }
        if (!replaced) {
            merged.emplace_back(*entry);
        }
    }
    merged.insert(merged.end(), overrides.begin(), overrides.end());
    return merged;
}

std::vector<char*> PointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (auto& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// The stages of one run: start, watch (output and end, up to the time limit), ask for the end
// where the kernel cannot tell it, stop at the limit, drain what is left, reap.
class ChildRun {
public:
    using Clock = std::chrono::steady_clock;

    ChildRun(ProcessOutcome& outcome, std::optional<std::chrono::milliseconds> timeLimit)
        : outcome_(outcome), timeLimit_(timeLimit) {}
    ~ChildRun() {
        if (ended_ >= 0) {
            close(ended_);
        }
    }
    ChildRun(const ChildRun&) = delete;
    ChildRun& operator=(const ChildRun&) = delete;

    // Starts the program with stdin on /dev/null and its output in the two pipes, in a process
    // group of its own so that a time limit stops what it started as well. False, with the
    // reason in the outcome, when it could not be started.
    bool Start(const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment) {
        SpawnSetup setup;
        posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&setup.actions, output_.Write(), 1);
        posix_spawn_file_actions_adddup2(&setup.actions, errors_.Write(), 2);
        posix_spawnattr_setpgroup(&setup.attributes, 0);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
        posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);

        std::vector<std::string> argumentTexts = arguments;
        std::vector<std::string> environmentTexts = MergedEnvironment(environment);
        const std::vector<char*> argv = PointersTo(argumentTexts);
        const std::vector<char*> envp = PointersTo(environmentTexts);
        if (const int failure = posix_spawnp(&child_, argv[0], &setup.actions, &setup.attributes,
                                             argv.data(), envp.data());
            failure != 0) {
            outcome_.startError = failure;
            return false;
        }
        outcome_.started = true;
        output_.CloseWrite();
        errors_.CloseWrite();
        deadline_ = timeLimit_ ? Clock::now() + *timeLimit_ : Clock::time_point::max();
        // The program's end is watched as well as its output: a program that leaves a daemon
        // holding its output open has still ended. Without pidfd support its end is asked for
        // once the output has closed.
        ended_ = static_cast<int>(syscall(SYS_pidfd_open, child_, 0));
        watched_ = {
            {{output_.Read(), POLLIN, 0}, {errors_.Read(), POLLIN, 0}, {ended_, POLLIN, 0}}};
        return true;
    }

    // Reads the output until the program has ended and closed it, or the time limit passes. The
    // wait goes on after the output closes: a program may send its output elsewhere and keep
    // running, and the time limit holds for it all the same.
    void Watch() {
        while (!exited_ && (watched_[0].fd >= 0 || watched_[1].fd >= 0 || ended_ >= 0)) {
            int waitMs = -1;
            if (timeLimit_) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
                if (left.count() <= 0) {
                    outcome_.timedOut = true;
                    break;
                }
                waitMs = static_cast<int>(std::min<long long>(left.count(), 1000 * 60 * 60));
            }
            const int ready = poll(watched_.data(), watched_.size(), waitMs);
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            if (ready < 0) {
                break;
            }
            for (std::size_t i = 0; i < kStreams; ++i) {
                if (watched_[i].fd >= 0 && watched_[i].revents != 0) {
                    ReadFrom(i);
                }
            }
            exited_ = watched_[2].fd >= 0 && watched_[2].revents != 0;
        }
    }

    // Without pidfd the end is only known by asking; a short pause between the questions keeps
    // that cheap while the limit is kept to within the pause.
    void AskForTheEnd() {
        if (exited_ || outcome_.timedOut || ended_ >= 0 || !timeLimit_) {
            return;
        }
        while (!status_) {
            int reaped = 0;
            const pid_t answer = waitpid(child_, &reaped, WNOHANG);
            if (answer == child_) {
                status_ = reaped;
            } else if (answer < 0 && errno != EINTR) {
                break;
            } else if (Clock::now() >= deadline_) {
                outcome_.timedOut = true;
                break;
            } else {
                std::this_thread::sleep_for(std::min<Clock::duration>(
                    deadline_ - Clock::now(), std::chrono::milliseconds(10)));
            }
        }
    }

    // At the time limit the program and what it left in its process group are killed.
    void StopAtTheLimit() {
        if (outcome_.timedOut) {
            kill(-child_, SIGKILL);
        }
    }

    // What was written before the end or the limit, without waiting for whoever still holds the
    // pipe (a daemon it left, or a process outside its group).
    void Drain() {
        for (std::size_t i = 0; i < kStreams; ++i) {
            if (watched_[i].fd >= 0) {
                fcntl(watched_[i].fd, F_SETFL, O_NONBLOCK);
                while (watched_[i].fd >= 0 && ReadFrom(i)) {
                }
            }
        }
    }

    // Waits for the program's end, unless asking already learnt it, and records how it ended.
    void Reap() {
        if (!status_) {
            int reaped = 0;
            while (waitpid(child_, &reaped, 0) < 0 && errno == EINTR) {
            }
            status_ = reaped;
        }
        if (WIFEXITED(*status_)) {
            outcome_.exitCode = WEXITSTATUS(*status_);
        } else if (WIFSIGNALED(*status_)) {
            outcome_.signal = WTERMSIG(*status_);
        }
    }

private:
    static constexpr std::size_t kStreams = 2;  // stdout, stderr; then the end

    // One read from stream i into its text; false when nothing came, and the stream is no longer
    // watched once it has closed or failed.
    bool ReadFrom(std::size_t i) {
        char buffer[4096];
        const ssize_t got = read(watched_[i].fd, buffer, sizeof buffer);
        if (got > 0) {
            (i == 0 ? outcome_.output : outcome_.errors)
                .append(buffer, static_cast<std::size_t>(got));
            return true;
        }
        if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
            watched_[i].fd = -1;
        }
        return false;
    }

    ProcessOutcome& outcome_;
    const std::optional<std::chrono::milliseconds> timeLimit_;
    Clock::time_point deadline_ = Clock::time_point::max();
    Pipe output_;
    Pipe errors_;
    pid_t child_ = -1;
    int ended_ = -1;  // the pidfd that becomes readable at the program's end, or -1
    std::array<pollfd, 3> watched_{};
    bool exited_ = false;
    std::optional<int> status_;
};

}  // namespace

ProcessOutcome RunChildProcess(const std::vector<std::string>& arguments,
                               std::optional<std::chrono::milliseconds> timeLimit,
                               const std::vector<std::string>& environment) {
    ProcessOutcome outcome;
    if (arguments.empty() || arguments.front().empty()) {
        // Nothing to start is not a system's refusal: no errno stands for it.
        return outcome;
    }
    outcome.program = arguments.front();
    ChildRun run(outcome, timeLimit);
    if (!run.Start(arguments, environment)) {
        return outcome;
    }
    run.Watch();
    run.AskForTheEnd();
    run.StopAtTheLimit();
    run.Drain();
    run.Reap();
    return outcome;
}

Error ProcessFailure(const ProcessOutcome& outcome) {
    if (!outcome.started) {
        return outcome.startError == 0 ? Error(ErrorKind::ProgramNotGiven)
                                       : Error(ErrorKind::ProgramNotStarted, {outcome.program},
                                               ErrnoError(outcome.startError));
    }
    std::string_view text = outcome.errors;
    while (!text.empty() && (text.front() == '\n' || text.front() == '\r')) {
        text.remove_prefix(1);
    }
    text = text.substr(0, text.find_first_of("\r\n"));
    if (!text.empty()) {
        return Error(ErrorKind::ProgramErrorLine, {std::string(text)});
    }
    if (outcome.timedOut) {
        return Error(ErrorKind::ProgramTimedOut);
    }
    if (outcome.signal != 0) {
        return Error(ErrorKind::ProgramKilledBySignal, {strsignal(outcome.signal)});
    }
    return Error(ErrorKind::ProgramExitCode, {std::to_string(outcome.exitCode)});
}

}  // namespace lumora
