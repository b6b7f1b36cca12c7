#include "logon/SessionRunner.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <optional>

#include "logon/ChangeSchedule.h"
#include "logon/RunnerSteps.h"
#include "messages/UserMessages.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/OwnedDescriptor.h"
#include "platform/Prefix.h"
#include "platform/desktop/LogonSession.h"
#include "rotation/ManualSteps.h"
#include "rotation/Settings.h"

namespace lumora {
namespace {

using Clock = ChangeSchedule::Clock;

// Monitors come and go in bursts of events (each output, then the screen): the picture is shown
// again once none has come for this long.
constexpr std::chrono::milliseconds kSettleTime{200};

// The registry's files in the prefix; the shared memory index changes with every reader.
constexpr std::array<std::string_view, 2> kRegistryFiles{"registry.db", "registry.db-wal"};

int Check(int result) {
    if (result < 0) {
        throw Error(ErrorKind::SessionWaitFailed, {}, SystemError(errno));
    }
    return result;
}

timespec TimeSpec(std::chrono::nanoseconds duration) {
    const auto seconds = std::chrono::floor<std::chrono::seconds>(duration);
    return {static_cast<time_t>(seconds.count()), static_cast<long>((duration - seconds).count())};
}

// Sets the wall-clock timer to `at`, or disarms it. A moment already past fires at once.
void ArmChangeTimer(int timer, std::optional<Clock::time_point> at) {
    itimerspec setting{};
    if (at) {
        setting.it_value = TimeSpec(std::max(at->time_since_epoch(), std::chrono::nanoseconds(1)));
    }
    Check(::timerfd_settime(timer, TFD_TIMER_ABSTIME, &setting, nullptr));
}

// A registry file changes as SQLite writes a transaction, a moment before the transaction is
// visible to readers: a read at that event may still find the values as they were, and no other
// event follows. The settings are read once more this long after the last such event.
constexpr std::chrono::milliseconds kReadAgainAfter{100};

void ArmOneShot(int timer, std::chrono::milliseconds after) {
    itimerspec setting{};
    setting.it_value = TimeSpec(after);
    Check(::timerfd_settime(timer, 0, &setting, nullptr));
}

void DrainTimer(int timer) {
    std::uint64_t expirations = 0;
    while (::read(timer, &expirations, sizeof expirations) < 0 && errno == EINTR) {
    }
}

// Whether any of the folders' events names the state file or a registry file.
bool SettingsOrStateChanged(int inotify, int stateFolder, int prefixFolder,
                            const std::string& stateName) {
    bool changed = false;
    alignas(inotify_event) std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t got = ::read(inotify, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return changed;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            const std::string_view name = event->len > 0 ? std::string_view(event->name) : "";
            if ((event->mask & IN_Q_OVERFLOW) != 0 ||
                (event->wd == stateFolder && name == stateName) ||
                (event->wd == prefixFolder &&
                 std::find(kRegistryFiles.begin(), kRegistryFiles.end(), name) !=
                     kRegistryFiles.end())) {
                changed = true;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

// What the runner reads at each wake.
struct Reading {
    bool rotationOn = false;
    Clock::time_point lastChange{};
    Clock::duration interval{};
    bool paused = false;
};

class Runner {
public:
    Runner(Registry& registry, SessionWatch& watch, const RunnerReport& report)
        : registry_(registry),
          watch_(watch),
          report_(report),
          statePath_(StateFilePath(ReadWindowsDirectory(registry))) {}

    void Run() {
        const OwnedDescriptor inotify(Check(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)));
        // The state file is replaced by a rename; the registry's files are written in place.
        const int stateFolder =
            ::inotify_add_watch(inotify.Get(), statePath_.parent_path().c_str(),
                                IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE);
        Check(stateFolder);
        const int prefixFolder =
            ::inotify_add_watch(inotify.Get(), PrefixPath().c_str(),
                                IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO);
        Check(prefixFolder);
        const OwnedDescriptor changeTimer(
            Check(::timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK)));
        const OwnedDescriptor settleTimer(
            Check(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)));
        const OwnedDescriptor readAgainTimer(
            Check(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)));
        const std::string stateName = PathToUtf8(statePath_.filename());

        ChangeSchedule schedule;
        // Whether the settings and the state are read again: at the start, after a change of
        // either, at the timer and after the runner's own change.
        bool readAgain = true;
        for (;;) {
            const Clock::time_point now = Clock::now();
            if (const std::optional<Reading> reading = readAgain ? Read() : std::nullopt) {
                if (!reading->rotationOn) {
                    return;  // switched off: nothing left to follow
                }
                schedule.Update(reading->lastChange, reading->interval, reading->paused);
            }
            readAgain = true;
            if (schedule.Due(now)) {
                RunStepInChild(RunnerStep::Change, report_);
                // Whether or not it changed anything, the next try waits an interval: a change
                // resets the count anyway.
                schedule.Tried(now);
                continue;
            }
            ArmChangeTimer(changeTimer.Get(), schedule.NextChange());

            std::array<pollfd, 5> waits{{{watch_.Descriptor(), POLLIN, 0},
                                         {inotify.Get(), POLLIN, 0},
                                         {changeTimer.Get(), POLLIN, 0},
                                         {settleTimer.Get(), POLLIN, 0},
                                         {readAgainTimer.Get(), POLLIN, 0}}};
            if (::poll(waits.data(), waits.size(), -1) < 0) {
                if (errno == EINTR) {
                    continue;
                }
                Check(-1);
            }
            readAgain = false;
            if (waits[0].revents != 0) {
                const SessionWatch::News news = watch_.Read();
                if (news == SessionWatch::News::SessionEnded) {
                    return;
                }
                if (news == SessionWatch::News::LayoutChanged) {
                    ArmOneShot(settleTimer.Get(), kSettleTime);
                }
            }
            if (waits[1].revents != 0) {
                readAgain =
                    SettingsOrStateChanged(inotify.Get(), stateFolder, prefixFolder, stateName);
                if (readAgain) {
                    ArmOneShot(readAgainTimer.Get(), kReadAgainAfter);
                }
            }
            if (waits[2].revents != 0) {
                DrainTimer(changeTimer.Get());
                readAgain = true;
            }
            if (waits[4].revents != 0) {
                DrainTimer(readAgainTimer.Get());
                readAgain = true;
            }
            if (waits[3].revents != 0) {
                DrainTimer(settleTimer.Get());
                RunStepInChild(RunnerStep::ShowAgain, report_);
            }
        }
    }

private:
    // Nothing when the registry cannot be read now (reported; the runner goes on as it was).
    std::optional<Reading> Read() {
        try {
            Reading reading;
            const std::optional<Clock::time_point> lastChange =
                registry_.ReadString(RegistryRoot::LocalMachine, kRunKey, kApplierRunValue)
                    ? LastPictureChange(statePath_)
                    : std::nullopt;
            if (!lastChange) {
                return reading;
            }
            reading.rotationOn = true;
            reading.lastChange = *lastChange;
            std::optional<Error> problem;
            try {
                reading.interval = ReadIntervalMinutes(registry_) * IntervalUnit();
            } catch (const Error& error) {
                problem = error;  // no timer until it is put right
            }
            try {
                reading.paused = ReadPaused(registry_);
            } catch (const Error& error) {
                problem = error;
                reading.paused = true;  // the picture is held rather than changed against the user
            }
            ReportOnce(problem);
            return reading;
        } catch (const Error& error) {
            ReportOnce(error);
            return std::nullopt;
        }
    }

    void Report(ReportText summary, const std::string& detail) {
        report_(UserMessages().Text(summary), detail);
    }

    // A bad setting is read at every wake: it is reported when it first shows.
    void ReportOnce(const std::optional<Error>& problem) {
        const std::string detail = problem ? UserText(*problem) : "";
        if (problem && detail != lastProblem_) {
            Report(ReportText::TimedChangeFailed, detail);
        }
        lastProblem_ = detail;
    }

    Registry& registry_;
    SessionWatch& watch_;
    const RunnerReport& report_;
    std::filesystem::path statePath_;
    std::string lastProblem_;
};

}  // namespace

std::chrono::seconds IntervalUnit() {
    const char* seconds = std::getenv(kIntervalInSecondsVariable);
    return seconds && std::string_view(seconds) == "1" ? std::chrono::seconds(1)
                                                       : std::chrono::minutes(1);
}

bool RotationRunsAtLogon(const Registry& registry) {
    return registry.ReadString(RegistryRoot::LocalMachine, kRunKey, kApplierRunValue) &&
           FileExists(StateFilePath(ReadWindowsDirectory(registry)));
}

std::filesystem::path SessionLockPath(const EnvironmentLookup& environment) {
    std::string display = environment("DISPLAY").value_or("");
    if (display.empty()) {
        display = environment("WAYLAND_DISPLAY").value_or("");
    }
    if (display.empty()) {
        return {};
    }
    for (char& c : display) {
        c = c == '/' ? '_' : c;
    }
    const std::string runtime = environment("XDG_RUNTIME_DIR").value_or("");
    const std::filesystem::path folder = runtime.empty() ? PrefixPath() : PathFromUtf8(runtime);
    return folder / ("lumora-logon-" + display + ".lock");
}

void StayInSession(Registry& registry, SessionWatch& watch, const RunnerReport& report) {
    Runner(registry, watch, report).Run();
}

}  // namespace lumora
