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
    Pipe output;
    Pipe errors;
    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, output.Write(), 1);
    posix_spawn_file_actions_adddup2(&setup.actions, errors.Write(), 2);
    // Its own process group, so that a time limit stops what it started as well.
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
    pid_t child = -1;
    if (const int failure = posix_spawnp(&child, argv[0], &setup.actions, &setup.attributes,
                                         argv.data(), envp.data());
        failure != 0) {
        outcome.startError = failure;
        return outcome;
    }
    outcome.started = true;
    output.CloseWrite();
    errors.CloseWrite();

    using Clock = std::chrono::steady_clock;
    const auto deadline = timeLimit ? Clock::now() + *timeLimit : Clock::time_point::max();
    // The program's end is watched as well as its output: a program that leaves a daemon holding
    // its output open has still ended. (Without pidfd support its end is asked for once the output
    // has closed.)
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    std::array<pollfd, 3> watched{
        {{output.Read(), POLLIN, 0}, {errors.Read(), POLLIN, 0}, {ended, POLLIN, 0}}};
    std::array<std::string*, 2> sinks{&outcome.output, &outcome.errors};
    const auto readFrom = [&](std::size_t i) {
        char buffer[4096];
        const ssize_t got = read(watched[i].fd, buffer, sizeof buffer);
        if (got > 0) {
            sinks[i]->append(buffer, static_cast<std::size_t>(got));
            return true;
        }
        if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
            watched[i].fd = -1;
        }
        return false;
    };
    // The wait goes on after the output closes: a program may send its output elsewhere and keep
    // running, and the time limit holds for it all the same.
    bool exited = false;
    while (!exited && (watched[0].fd >= 0 || watched[1].fd >= 0 || ended >= 0)) {
        int waitMs = -1;
        if (timeLimit) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                outcome.timedOut = true;
                break;
            }
            waitMs = static_cast<int>(std::min<long long>(left.count(), 1000 * 60 * 60));
        }
        const int ready = poll(watched.data(), watched.size(), waitMs);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0) {
            break;
        }
        for (std::size_t i = 0; i < sinks.size(); ++i) {
            if (watched[i].fd >= 0 && watched[i].revents != 0) {
                readFrom(i);
            }
        }
        exited = watched[2].fd >= 0 && watched[2].revents != 0;
    }
    if (ended >= 0) {
        close(ended);
    }
    std::optional<int> status;
    if (!exited && !outcome.timedOut && ended < 0 && timeLimit) {
        // Without pidfd the end is only known by asking; a short pause between the questions keeps
        // that cheap while the limit is kept to within the pause.
        while (!status) {
            int reaped = 0;
            const pid_t answer = waitpid(child, &reaped, WNOHANG);
            if (answer == child) {
                status = reaped;
            } else if (answer < 0 && errno != EINTR) {
                break;
            } else if (Clock::now() >= deadline) {
                outcome.timedOut = true;
                break;
            } else {
                std::this_thread::sleep_for(std::min<Clock::duration>(
                    deadline - Clock::now(), std::chrono::milliseconds(10)));
            }
        }
    }
    if (outcome.timedOut) {
        kill(-child, SIGKILL);
    }
    // What was written before the end or the limit, without waiting for whoever still holds the
    // pipe (a daemon it left, or a process outside its group).
    for (std::size_t i = 0; i < sinks.size(); ++i) {
        if (watched[i].fd >= 0) {
            fcntl(watched[i].fd, F_SETFL, O_NONBLOCK);
            while (watched[i].fd >= 0 && readFrom(i)) {
            }
        }
    }
    if (!status) {
        int reaped = 0;
        while (waitpid(child, &reaped, 0) < 0 && errno == EINTR) {
        }
        status = reaped;
    }
    if (WIFEXITED(*status)) {
        outcome.exitCode = WEXITSTATUS(*status);
    } else if (WIFSIGNALED(*status)) {
        outcome.signal = WTERMSIG(*status);
    }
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
