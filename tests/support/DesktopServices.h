#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/DesktopBackend.h"
#include "tests/support/TempPrefix.h"

namespace lumora::test {

// A 6 x 4 bitmap: the left three columns red, the right three blue, so that every placement puts
// the two colours at places of its own.
void WriteRedBlueBitmap(const std::filesystem::path& path);

// A pixel a shown wallpaper must have: where, and its colour as 0xRRGGBB.
struct ScreenProbe {
    int x;
    int y;
    std::uint32_t colour;
};

// The desktop values of one placement, and the pixels the desktop must then show.
struct PlacementCase {
    const char* tile;
    const char* style;
    std::vector<ScreenProbe> probes;
};

// Writes the desktop values "Wallpaper", "TileWallpaper" and "WallpaperStyle" into the prefix's
// registry, as the rotation leaves them for the desktop bridge.
void WriteDesktopValuesOfTest(const std::filesystem::path& picture, const char* tile,
                              const char* style);

// Sets environment variables (or unsets them, for an empty optional) for its lifetime, and puts
// back what was there.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void Set(const std::string& name, const std::optional<std::string>& value);

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A program the test started in the background, stopped (and waited for) when this ends.
class BackgroundProcess {
public:
    BackgroundProcess() = default;
    explicit BackgroundProcess(pid_t pid) : pid_(pid) {}
    ~BackgroundProcess();
    BackgroundProcess(BackgroundProcess&& other) noexcept : pid_(std::exchange(other.pid_, -1)) {}
    BackgroundProcess& operator=(BackgroundProcess&&) = delete;

    pid_t Id() const { return pid_; }

private:
    pid_t pid_ = -1;
};

// Whether a program is found in PATH; tests that need it skip without it.
bool ProgramAvailable(const std::string& name);

// An Xvfb server of its own (-noreset: the root background must outlive our clients), with a
// 24-bit screen of the given size. Nothing when Xvfb is missing or does not start.
struct VirtualDisplay {
    std::string name;  // ":N"
    BackgroundProcess server;
};
// `serverOptions` are added to Xvfb's command line ("-extension", "MIT-SHM" turns shared memory
// off).
std::optional<VirtualDisplay> StartVirtualDisplay(
    int width, int height, const std::vector<std::string>& serverOptions = {});

// The root window's pixels, 0x00RRGGBB, read back with GetImage.
ScreenImage ReadRootWindow(const std::string& display);

// Whether _XROOTPMAP_ID and ESETROOT_PMAP_ID both name the same pixmap, as terminals and
// compositors expect of whoever set the root background.
bool RootPixmapAnnounced(const std::string& display);

// A private session bus (dbus-daemon) whose activated services (dconf, xfconfd) see the given
// environment on top of ours; with `config`, a configuration of its own instead of the session's
// (one without service folders starts no service by itself). Nothing when dbus-daemon is missing.
struct SessionBus {
    std::string address;
    BackgroundProcess daemon;
};
std::optional<SessionBus> StartSessionBus(const std::vector<std::string>& environment,
                                          const std::filesystem::path& config = {});

// Writes a session bus configuration without the system's service folders, for StartSessionBus:
// nothing is started on that bus but by the test (no notification service of an installed
// desktop, no settings service before its time).
void WriteBusConfigWithoutServices(const std::filesystem::path& file);

// The program and arguments a desktop session runs for a desktop entry's Exec line, split the way
// GLib does it: the key file's escapes, then shell quoting, then "%%" as "%". Empty when the entry
// or its Exec line cannot be read.
std::vector<std::string> ExecLineArguments(const std::filesystem::path& entry);

// Whether a desktop session would start the entry, read as GLib's desktop app info reads it: not
// when its TryExec or its Exec program cannot be found.
bool SessionWouldStart(const std::filesystem::path& entry);

// Starts a program in the background (its own process group), its output discarded, with only
// the given environment ("NAME=value").
std::optional<BackgroundProcess> StartInCleanEnvironment(
    const std::vector<std::string>& command, const std::vector<std::string>& environment);

// Starts a program in the background (its own process group) and waits until it writes its first
// line; nothing when it cannot be started or ends first.
std::optional<BackgroundProcess> StartAndAwaitFirstLine(const std::vector<std::string>& command);

// GLib ends a process whose session bus goes away; a test that stops its own bus first calls this.
void SurviveSessionBusEnd();

// A home, runtime and configuration folder and a private session bus of their own, for the
// desktops that keep their wallpaper in settings (dconf, xfconfd): the environment names them
// while this lives. GLib keeps a process's first bus connection, so a test suite holds one for all
// its tests.
class PrivateDesktopSession {
public:
    PrivateDesktopSession();
    ~PrivateDesktopSession();
    PrivateDesktopSession(const PrivateDesktopSession&) = delete;
    PrivateDesktopSession& operator=(const PrivateDesktopSession&) = delete;

    // False when dbus-daemon is missing: tests that need the services skip.
    bool HasBus() const { return bus_.has_value(); }
    // Where dconf and xfconfd keep their files (XDG_CONFIG_HOME of the bus's services).
    std::filesystem::path ConfigHome() const { return home_.Path() / "config"; }
    // Where dconf's service flags a changed database (XDG_RUNTIME_DIR of the bus's services): a
    // client that looks elsewhere keeps reading what it read first.
    std::filesystem::path RuntimeDir() const { return home_.Path() / "runtime"; }

private:
    ScopedTempDir home_;
    ScopedEnvironment environment_;
    std::optional<SessionBus> bus_;
};

// Inline: only the tests that hold one link the temporary folders, not the benchmarks.
inline PrivateDesktopSession::PrivateDesktopSession() {
    const std::filesystem::path home = home_.Path();
    std::filesystem::create_directories(RuntimeDir());
    std::filesystem::permissions(RuntimeDir(), std::filesystem::perms::owner_all);
    const std::vector<std::pair<std::string, std::string>> variables = {
        {"HOME", home.string()},
        {"XDG_CONFIG_HOME", ConfigHome().string()},
        {"XDG_RUNTIME_DIR", RuntimeDir().string()},
    };
    std::vector<std::string> busEnvironment;
    for (const auto& [name, value] : variables) {
        environment_.Set(name, value);
        busEnvironment.push_back(name + "=" + value);
    }
    environment_.Set("GSETTINGS_BACKEND", std::nullopt);
    // GLib must not start a bus of its own from an X display.
    environment_.Set("DISPLAY", std::nullopt);
    if (std::optional<SessionBus> bus = StartSessionBus(busEnvironment)) {
        environment_.Set("DBUS_SESSION_BUS_ADDRESS", bus->address);
        bus_.emplace(std::move(*bus));
    }
}

inline PrivateDesktopSession::~PrivateDesktopSession() {
    if (bus_) {
        SurviveSessionBusEnd();
    }
}

}  // namespace lumora::test
