/*
 * Runs a real plasmashell for tests on a private X server and session bus, and stops it again. One
 * constructor uses Xvfb at a given size. The other starts Xorg with a dummy driver, reads its
 * display number from the -displayfd pipe and lays out two outputs with xrandr. Both create the
 * home, config, data, cache and runtime folders, then StartShell starts a dbus-daemon and
 * plasmashell in their own process groups with SessionEnvironment, optionally waiting until a
 * desktop sits on a screen. Evaluate sends desktop scripts over that bus; the destructor stops the
 * shell, the bus and the leftovers in that order.
 */
#include "tests/support/PlasmaShell.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/ChildProcess.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TwoMonitors.h"

// The current process environment, passed to Xorg unchanged.
extern char** environ;

namespace lumora::test {
namespace {

using namespace std::chrono_literals;

// Stops a process group: asked first, made to after 2 s (kded5 and KIO's workers let a
// SIGTERM pass). Its members may have been started by others of the group; those are ours to reap
// only once their parents ended (the test is their subreaper), so the group is watched, not our
// children.
void StopGroup(pid_t group) {
    // A negative pid addresses the whole process group.
    kill(-group, SIGTERM);
    const auto start = std::chrono::steady_clock::now();
    bool forced = false;
    for (;;) {
        // Reaps, without blocking, every ended member that is our child or came to us.
        while (waitpid(-group, nullptr, WNOHANG) > 0) {
        }
        // Signal 0 only checks existence; failure means no member is left.
        if (kill(-group, 0) != 0) {
            return;  // none left
        }
        const auto waited = std::chrono::steady_clock::now() - start;
        // SIGKILL is sent once, after 2 s; after 10 s the wait gives up even if members remain.
        if (!forced && waited > 2s) {
            kill(-group, SIGKILL);
            forced = true;
        }
        if (waited > 10s) {
            return;  // left to whoever's children they are
        }
        std::this_thread::sleep_for(50ms);
    }
}

// Ends what is left of a session once its shell and bus have gone: KIO's workers leave the shell's
// process group and outlive it. Each process of the session has its runtime folder in its
// environment.
void EndLeftovers(const std::filesystem::path& runtime) {
    // /proc/<pid>/environ is NUL-separated, so an exact match on this whole variable picks out the
    // session's processes.
    const std::string marker = "XDG_RUNTIME_DIR=" + runtime.string();
    std::vector<pid_t> ended;
    std::error_code error;
    for (std::filesystem::directory_iterator entry("/proc", error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // Only numeric names under /proc are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const pid_t pid = std::stoi(name);
        std::ifstream in(entry->path() / "environ", std::ios::binary);
        // The test's own process is skipped even if it carries the same runtime folder.
        for (std::string variable; pid != getpid() && std::getline(in, variable, '\0');) {
            if (variable == marker) {
                kill(pid, SIGKILL);
                ended.push_back(pid);
                break;
            }
        }
    }
    // Those that came to the test (its subreaper) are reaped.
    for (const pid_t pid : ended) {
        // Waits up to 100 x 20 ms = 2 s per process: waitpid returns 0 while a child of ours still
        // runs, and any other result (reaped, or not our child) ends the wait.
        for (int attempt = 0; attempt < 100 && waitpid(pid, nullptr, WNOHANG) == 0; ++attempt) {
            std::this_thread::sleep_for(20ms);
        }
    }
}

}  // namespace

RealPlasmaShell::RealPlasmaShell(const std::filesystem::path& folder, int width, int height,
                                 bool awaitDesktop)
    : folder_(folder) {
    // Every early return records why in problem_.
    if (!ProgramAvailable("plasmashell")) {
        problem_ =
            "plasmashell is not installed (scripts/install-deps.sh --tests installs "
            "plasma-workspace and plasma-desktop)";
        return;
    }
    for (const char* folderName : {"home", "config", "data", "cache", "runtime"}) {
        std::filesystem::create_directories(folder_ / folderName);
    }
    // XDG_RUNTIME_DIR must be owner-only (mode 0700) under the XDG base directory rules.
    std::filesystem::permissions(folder_ / "runtime", std::filesystem::perms::owner_all);
    if (auto display = StartVirtualDisplay(width, height)) {
        display_.emplace(std::move(*display));
    } else {
        problem_ = "Xvfb did not start";
        return;
    }
    StartShell(awaitDesktop);
}

RealPlasmaShell::RealPlasmaShell(const std::filesystem::path& folder) : folder_(folder) {
    if (!ProgramAvailable("plasmashell") || !ProgramAvailable("Xorg") ||
        !std::filesystem::exists("/usr/lib/xorg/modules/drivers/dummy_drv.so")) {
        problem_ =
            "plasmashell or Xorg's dummy driver is not installed (scripts/install-deps.sh --tests "
            "installs plasma-workspace, plasma-desktop, xserver-xorg-core and "
            "xserver-xorg-video-dummy)";
        return;
    }
    for (const char* folderName : {"home", "config", "data", "cache", "runtime"}) {
        std::filesystem::create_directories(folder_ / folderName);
    }
    std::filesystem::permissions(folder_ / "runtime", std::filesystem::perms::owner_all);
    // Xorg writes the display number it picked, then a newline, to descriptor 3 (-displayfd 3),
    // which the spawn actions point at the pipe's write end.
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        problem_ = "no pipe";
        return;
    }
    const std::string log = (folder_ / "xorg.log").string();
    std::vector<std::string> arguments = {"Xorg",        "-config",    LUMORA_XORG_DUMMY_CONFIG,
                                          "-noreset",    "-nolisten",  "tcp",
                                          "-novtswitch", "-sharevts",  "-logfile",
                                          log,           "-displayfd", "3"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    pid_t server = -1;
    const int failed = posix_spawnp(&server, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end is closed so that read sees end of file, instead of blocking, once
    // Xorg ends.
    close(ends[1]);
    std::string number;
    if (failed == 0) {
        display_.emplace(VirtualDisplay{"", BackgroundProcess(server)});
        char buffer[32];
        pollfd watched{ends[0], POLLIN, 0};
        // Reads until a newline arrives, with at most 20 s of silence between chunks; a poll
        // timeout, an error or end of file ends the loop.
        while (number.find('\n') == std::string::npos && poll(&watched, 1, 20000) > 0) {
            const ssize_t got = read(ends[0], buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            number.append(buffer, std::size_t(got));
        }
    }
    close(ends[0]);
    if (number.find('\n') == std::string::npos) {
        problem_ = "Xorg with the dummy driver did not start (its log: " + log + ")";
        return;
    }
    // If Xorg wrote 1 and a newline, the name becomes :1.
    display_->name = ":" + number.substr(0, number.find('\n'));
    const std::string primary =
        std::to_string(kTwoMonitors[0].width) + "x" + std::to_string(kTwoMonitors[0].height);
    const std::string other =
        std::to_string(kTwoMonitors[1].width) + "x" + std::to_string(kTwoMonitors[1].height);
    // Adds a mode for each of kTwoMonitors' sizes and attaches them to DUMMY0 and DUMMY1. It then
    // sets the framebuffer to the combined size, with DUMMY0 primary at 0x0 and DUMMY1 at
    // kTwoMonitors[1].x. Any failing step stops here, before the shell starts.
    for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
             {"xrandr", "--newmode", primary, "2", "150", "160", "170", "180", "90", "93", "95",
              "100"},
             {"xrandr", "--newmode", other, "2", "90", "100", "110", "120", "150", "153", "155",
              "160"},
             {"xrandr", "--addmode", "DUMMY0", primary},
             {"xrandr", "--addmode", "DUMMY1", other},
             {"xrandr", "--fb",
              std::to_string(kTwoMonitorsWidth) + "x" + std::to_string(kTwoMonitorsHeight),
              "--output", "DUMMY0", "--mode", primary, "--pos", "0x0", "--primary", "--output",
              "DUMMY1", "--mode", other, "--pos", std::to_string(kTwoMonitors[1].x) + "x0"}}) {
        if (!RunChildProcess(command, std::nullopt, {"DISPLAY=" + display_->name}).Succeeded()) {
            problem_ = "xrandr could not lay out Xorg's two outputs";
            return;
        }
    }
    StartShell(true);
}

void RealPlasmaShell::StartShell(bool awaitDesktop) {
    // The bus gets the session environment, so the services it activates use the test's folders
    // and display.
    if (auto bus = StartSessionBus(SessionEnvironment())) {
        bus_.emplace(std::move(*bus));
    } else {
        problem_ = "dbus-daemon did not start";
        return;
    }
    std::vector<std::string> environment = SessionEnvironment();
    environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus_->address);
    // PATH is inherited, or a default when it is unset; nothing else of the test's environment
    // reaches plasmashell.
    const char* path = std::getenv("PATH");
    environment.push_back(std::string("PATH=") + (path ? path : "/usr/bin:/bin"));
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    std::string program = "plasmashell", option = "--no-respawn";
    char* argv[] = {program.data(), option.data(), nullptr};
    const std::string log = (folder_ / "plasmashell.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // File actions run in order, so descriptor 1 already holds the log when it is copied to 2.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    if (posix_spawnp(&shell_, argv[0], &actions, &attributes, argv, envp.data()) != 0) {
        shell_ = -1;
        problem_ = "plasmashell did not start";
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The check is handed to Eventually with 60 s; it holds once the script prints a count other
    // than 0, that is, once some desktop has a screen index of 0 or more.
    if (shell_ > 0 && awaitDesktop &&
        !Eventually(
            [&] {
                const std::optional<std::string> onScreens = Evaluate(
                    "var n = 0; var all = desktops();\n"
                    "for (var i = 0; i < all.length; i++) if (all[i].screen >= 0) n++;\n"
                    "print(n);");
                return onScreens && !onScreens->empty() && *onScreens != "0";
            },
            60s)) {
        problem_ = "plasmashell showed no desktop within 60 s (its output: " + log + ")";
    }
}

RealPlasmaShell::~RealPlasmaShell() {
    // The shell first, then the services the bus started, then the X server they drew on.
    if (shell_ > 0) {
        StopGroup(shell_);
    }
    if (bus_) {
        StopGroup(bus_->daemon.Id());
    }
    // Runs after both groups are stopped, so that only processes that left the groups, such as
    // KIO's workers, remain to be found.
    if (shell_ > 0 || bus_) {
        EndLeftovers(folder_ / "runtime");
    }
}

std::vector<std::string> RealPlasmaShell::SessionEnvironment() const {
    // Every variable the shell and its bus see apart from the bus address and PATH; display_ must
    // be set, which both constructors do before StartShell.
    return {"HOME=" + (folder_ / "home").string(),
            "XDG_CONFIG_HOME=" + ConfigHome().string(),
            "XDG_DATA_HOME=" + (folder_ / "data").string(),
            "XDG_CACHE_HOME=" + (folder_ / "cache").string(),
            "XDG_RUNTIME_DIR=" + (folder_ / "runtime").string(),
            "DISPLAY=" + display_->name,
            "XDG_CURRENT_DESKTOP=KDE",
            "XDG_SESSION_TYPE=x11",
            "KDE_FULL_SESSION=true",
            "KDE_SESSION_VERSION=5",
            "QT_QPA_PLATFORM=xcb"};
}

std::optional<std::string> RealPlasmaShell::Evaluate(const std::string& script,
                                                     std::string* failure) const {
    // Without a bus there is nothing to call: nothing is returned and failure is left untouched.
    if (!bus_) {
        return std::nullopt;
    }
    GError* error = nullptr;
    // A fresh connection for each call, to the private bus address rather than the process's own
    // session bus, closed again before returning.
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        bus_->address.c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    GVariant* reply = nullptr;
    if (connection) {
        // Calls evaluateScript with a 30 s timeout; the reply is one string holding what the
        // script printed.
        reply = g_dbus_connection_call_sync(
            connection, "org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell",
            "evaluateScript", g_variant_new("(s)", script.c_str()), G_VARIANT_TYPE("(s)"),
            G_DBUS_CALL_FLAGS_NONE, 30000, nullptr, &error);
        g_dbus_connection_close_sync(connection, nullptr, nullptr);
        g_object_unref(connection);
    }
    std::optional<std::string> printed;
    if (reply) {
        const gchar* text = nullptr;
        // &s borrows the reply's string, so it is copied into printed before the reply is
        // released.
        g_variant_get(reply, "(&s)", &text);
        printed = text;
        g_variant_unref(reply);
    } else if (failure) {
        *failure = error ? error->message : "no reply";
    }
    g_clear_error(&error);
    return printed;
}

std::vector<std::string> KdeConfigGroup(const std::filesystem::path& file,
                                        const std::string& group) {
    // Collects the non-empty lines between the header line equal to group (brackets included, such
    // as [General]) and the next header; a missing file or group gives an empty list.
    std::ifstream in(file);
    std::vector<std::string> entries;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("[")) {
            inside = line == group;
        } else if (inside && !line.empty()) {
            entries.push_back(line);
        }
    }
    return entries;
}

}  // namespace lumora::test
