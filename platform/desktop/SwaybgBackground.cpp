#include "platform/desktop/SwaybgBackground.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Prefix.h"
#include "platform/desktop/WallpaperSnapshot.h"

namespace lumora {
namespace {

constexpr char kSwaybg[] = "swaybg";

std::string_view Mode(WallpaperPlacement placement) {
    switch (placement) {
        case WallpaperPlacement::Tiled:
            return "tile";
        case WallpaperPlacement::Stretched:
            return "stretch";
        default:
            return "center";  // «Лучший вид» is a bitmap of the output's own size
    }
}

bool InPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/bin:/bin";
    while (true) {
        const std::size_t colon = folders.find(':');
        const std::string folder(folders.substr(0, colon));
        if (::access(((folder.empty() ? "." : folder) + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
        if (colon == std::string_view::npos) {
            return false;
        }
        folders.remove_prefix(colon + 1);
    }
}

// The process the file names, if it is still a swaybg.
std::optional<pid_t> RunningSwaybg(const std::filesystem::path& file) {
    std::ifstream in(file);
    long pid = 0;
    if (!(in >> pid) || pid <= 1) {
        return std::nullopt;
    }
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    if (!std::getline(comm, name) || name != kSwaybg) {
        return std::nullopt;  // gone, and its number perhaps another's by now
    }
    return static_cast<pid_t>(pid);
}

// Starts swaybg with the arguments in a session of its own, its parent gone at once so that it
// belongs to no program of ours; a second child ends `old` after the hand-over, if the new one
// still runs then. The new one's process number, or the reason it could not be started.
pid_t StartDetached(const std::vector<std::string>& arguments, std::optional<pid_t> old) {
    std::array<int, 2> report{};
    if (::pipe2(report.data(), O_CLOEXEC) != 0) {
        throw Error(ErrorKind::PipeCreateFailed, {}, SystemError(errno));
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t between = ::fork();
    if (between == 0) {
        ::setsid();
        const pid_t swaybg = ::fork();
        if (swaybg == 0) {
            const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
            ::dup2(nothing, STDIN_FILENO);
            ::dup2(nothing, STDOUT_FILENO);
            ::dup2(nothing, STDERR_FILENO);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        [[maybe_unused]] const ssize_t written = ::write(report[1], &swaybg, sizeof swaybg);
        if (swaybg > 0 && old && ::fork() == 0) {
            ::usleep(static_cast<useconds_t>(
                std::chrono::microseconds(SwaybgBackground::kHandOver).count()));
            if (::kill(swaybg, 0) == 0) {
                ::kill(*old, SIGTERM);
            }
            ::_exit(0);
        }
        ::_exit(0);
    }
    const int forkError = errno;
    ::close(report[1]);
    pid_t swaybg = -1;
    if (between > 0) {
        while (::read(report[0], &swaybg, sizeof swaybg) < 0 && errno == EINTR) {
        }
        while (::waitpid(between, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    ::close(report[0]);
    if (swaybg <= 0) {
        throw Error(ErrorKind::ProgramNotStarted, {kSwaybg},
                    SystemError(between < 0 ? forkError : EAGAIN));
    }
    return swaybg;
}

}  // namespace

SwaybgBackground::SwaybgBackground(std::string desktop, const EnvironmentLookup& environment)
    : desktop_(std::move(desktop)) {
    std::string display = environment("WAYLAND_DISPLAY").value_or("wayland-0");
    for (char& c : display) {
        c = c == '/' ? '_' : c;
    }
    const std::string runtime = environment("XDG_RUNTIME_DIR").value_or("");
    const std::filesystem::path folder = runtime.empty() ? PrefixPath() : PathFromUtf8(runtime);
    processFile_ = folder / ("lumora-swaybg-" + display + ".pid");
}

std::vector<std::string> SwaybgBackground::Arguments(const std::vector<MonitorPicture>& monitors) {
    std::vector<std::string> arguments = {kSwaybg};
    for (const MonitorPicture& shown : monitors) {
        // Black around a centred picture, as the root window of X11 has it (swaybg's own is grey).
        arguments.insert(
            arguments.end(),
            {"-o", shown.monitor.name.empty() ? "*" : shown.monitor.name, "-i",
             shown.picture.string(), "-m", std::string(Mode(shown.placement)), "-c", "#000000"});
    }
    return arguments;
}

void SwaybgBackground::Show(const std::filesystem::path& picture, WallpaperPlacement placement) {
    Start({{Monitor{}, picture, placement}});
}

void SwaybgBackground::ShowOnMonitors(const std::vector<MonitorPicture>& monitors) {
    // An output without a name cannot be told apart: the primary's picture for all.
    for (const MonitorPicture& shown : monitors) {
        if (shown.monitor.name.empty()) {
            MonitorPicture all = monitors.front();
            for (const MonitorPicture& other : monitors) {
                all = other.monitor.primary ? other : all;
            }
            all.monitor.name.clear();
            WallpaperSnapshots snapshots;
            all.picture = snapshots.Of(all.picture);
            Start({all});
            snapshots.Keep();
            return;
        }
    }
    WallpaperSnapshots snapshots;
    std::vector<MonitorPicture> named = monitors;
    for (MonitorPicture& shown : named) {
        shown.picture = snapshots.Of(shown.picture);
    }
    Start(named);
    snapshots.Keep();
}

void SwaybgBackground::Start(const std::vector<MonitorPicture>& monitors) {
    if (!InPath(kSwaybg)) {
        throw Error(ErrorKind::SwaybgMissing, {desktop_});
    }
    const pid_t swaybg = StartDetached(Arguments(monitors), RunningSwaybg(processFile_));
    WriteFileAtomically(processFile_, std::to_string(swaybg) + "\n");
}

}  // namespace lumora
