/*
 * Test helpers that run pieces of a desktop session in isolation and look at what they did.
 * SpawnWithPipe starts programs such as Xvfb and dbus-daemon in a process group of their own. The
 * first line a program prints gives its display number or bus address, and the returned
 * BackgroundProcess signals and reaps the whole group when destroyed, so a display or bus lasts as
 * long as the value holding it. Around these sit X queries of the root window, desktop entry
 * parsing through GLib, environment changes that ScopedEnvironment undoes, and writing a test
 * picture and its desktop settings to the registry.
 */
#include "tests/support/DesktopServices.h"

#include <fcntl.h>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "imaging/BmpWriter.h"
#include "imaging/RasterBitmap.h"
#include "platform/DesktopValues.h"
#include "platform/Registry.h"

// The calling process's environment, which SpawnWithPipe copies into each child.
extern char** environ;

namespace lumora::test {

// A 6 by 4 picture split at column 3 into two solid halves of different colours.
void WriteRedBlueBitmap(const std::filesystem::path& path) {
    RasterBitmap picture(6, 4);
    picture.Fill(0, 0, 3, 4, 0, 0, 255);
    picture.Fill(3, 0, 6, 4, 255, 0, 0);
    WriteBmp(path, picture);
}

// Stores the picture's path and the tile and style strings, as given, under the current user's
// desktop key.
void WriteDesktopValuesOfTest(const std::filesystem::path& picture, const char* tile,
                              const char* style) {
    auto registry = OpenRegistry();
    registry->WriteString(RegistryRoot::CurrentUser, kDesktopKey, "Wallpaper", picture.string());
    registry->WriteString(RegistryRoot::CurrentUser, kDesktopKey, "TileWallpaper", tile);
    registry->WriteString(RegistryRoot::CurrentUser, kDesktopKey, "WallpaperStyle", style);
}
namespace {

// Starts a program with `outputFd` of the child connected to a new pipe, whose read end is
// returned; the environment gets `extra` on top.
std::optional<std::pair<pid_t, int>> SpawnWithPipe(std::vector<std::string> arguments, int outputFd,
                                                   const std::vector<std::string>& extra) {
    // O_CLOEXEC keeps both ends out of the child except the copy that dup2 places on outputFd, so
    // the child holds the write end only there.
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], outputFd);
    // Standard input reads /dev/null, so the child never waits on the test's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Never the test's own output: a service outliving a test that died (a sanitizer's abort
    // runs no destructor) would hold CTest's pipe open, and CTest would wait for it for good.
    for (const int fd : {1, 2}) {
        if (fd != outputFd) {
            posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_WRONLY, 0);
        }
    }
    std::vector<std::string> environment;
    // The child gets the whole current environment, with extra appended after it.
    for (char** entry = environ; *entry; ++entry) {
        environment.emplace_back(*entry);
    }
    environment.insert(environment.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    // Services the program starts become ours to reap when it ends first, instead of lingering.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    // A process group of its own: what it starts (bus-activated services) is stopped with it, and
    // nothing it signals to its group reaches the test.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end, so that reading sees end of file once the child closes its
    // copy or exits.
    close(ends[1]);
    if (failed != 0) {
        close(ends[0]);
        return std::nullopt;
    }
    return std::make_pair(pid, ends[0]);
}

// The first line the child writes, waiting at most 20 s.
std::string FirstLine(int descriptor) {
    std::string line;
    pollfd watched{descriptor, POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&watched, 1, 20000) > 0) {
        char buffer[256];
        const ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        line.append(buffer, static_cast<std::size_t>(got));
    }
    close(descriptor);
    return line.substr(0, line.find('\n'));
}

}  // namespace

// Restores in reverse order, so a name set twice ends at its value from before the first Set: with
// FOO unset, Set a then Set b saves nullopt then a, and the destructor sets a and then unsets FOO.
ScopedEnvironment::~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second) {
            setenv(it->first.c_str(), it->second->c_str(), 1);
        } else {
            unsetenv(it->first.c_str());
        }
    }
}

// Records the old value, or its absence, before changing it; a nullopt value unsets the name.
void ScopedEnvironment::Set(const std::string& name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
        setenv(name.c_str(), value->c_str(), 1);
    } else {
        unsetenv(name.c_str());
    }
}

// The negative pid signals the program's process group, then reaps until waitpid reports no child
// of that group is left, retrying after an interrupting signal.
BackgroundProcess::~BackgroundProcess() {
    if (pid_ > 0) {
        kill(-pid_, SIGTERM);
        // The whole group: the program and the services it started.
        int status = 0;
        while (waitpid(-pid_, &status, 0) > 0 || errno == EINTR) {
        }
    }
}

// Searches PATH, or /usr/bin:/bin when it is unset, for an executable file of that name: with PATH
// /a:/b it tries /a/Xvfb, then /b/Xvfb.
bool ProgramAvailable(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/bin:/bin";
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string candidate = std::string(folders.substr(0, colon)) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
        folders.remove_prefix(colon == std::string_view::npos ? folders.size() : colon + 1);
    }
    return false;
}

// Xvfb picks a free display and writes its number to descriptor 3, which is the pipe here; no
// Xvfb, no spawn or no number gives nullopt.
std::optional<VirtualDisplay> StartVirtualDisplay(int width, int height,
                                                  const std::vector<std::string>& serverOptions) {
    if (!ProgramAvailable("Xvfb")) {
        return std::nullopt;
    }
    std::vector<std::string> command = {
        "Xvfb",     "-displayfd", "3",
        "-noreset", "-nolisten",  "tcp",
        "-screen",  "0",          std::to_string(width) + "x" + std::to_string(height) + "x24"};
    command.insert(command.end(), serverOptions.begin(), serverOptions.end());
    auto started = SpawnWithPipe(command, 3, {});
    if (!started) {
        return std::nullopt;
    }
    // Wrapped before the read, so a return without a number ends the server through
    // ~BackgroundProcess.
    VirtualDisplay display{"", BackgroundProcess(started->first)};
    const std::string number = FirstLine(started->second);
    if (number.empty()) {
        return std::nullopt;
    }
    display.name = ":" + number;
    return display;
}

// Copies the first screen's root window; it throws when the server cannot be reached and returns
// no pixels when the image request fails.
ScreenImage ReadRootWindow(const std::string& display) {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display.c_str(), &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        throw std::runtime_error("cannot connect to " + display);
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    ScreenImage image{screen->width_in_pixels, screen->height_in_pixels, {}};
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0,
                      screen->width_in_pixels, screen->height_in_pixels, 0xFFFFFFFF),
        nullptr);
    if (reply) {
        const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply));
        // Reads one 32-bit word per pixel and keeps its low 24 bits.
        image.pixels.assign(data, data + std::size_t(image.width) * std::size_t(image.height));
        for (auto& pixel : image.pixels) {
            pixel &= 0xFFFFFF;
        }
        std::free(reply);
    }
    xcb_disconnect(connection);
    return image;
}

// True only when both root pixmap properties exist, each holds one 32-bit value, and both name the
// same non-zero pixmap.
bool RootPixmapAnnounced(const std::string& display) {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display.c_str(), &screenNumber);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    std::vector<std::uint32_t> named;
    for (const char* name : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"}) {
        // With only_if_exists set, an atom no client has made is not created and comes back as 0,
        // and the property request for it gets no reply.
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, std::uint16_t(std::strlen(name)), name),
            nullptr);
        xcb_get_property_reply_t* property =
            atom ? xcb_get_property_reply(
                       connection,
                       xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_PIXMAP, 0, 1),
                       nullptr)
                 : nullptr;
        if (property && xcb_get_property_value_length(property) == 4) {
            named.push_back(*static_cast<const std::uint32_t*>(xcb_get_property_value(property)));
        }
        std::free(property);
        std::free(atom);
    }
    xcb_disconnect(connection);
    return named.size() == 2 && named[0] == named[1] && named[0] != 0;
}

// A session bus configuration with no service directories, so nothing is bus-activated, and a
// policy that lets every connection send, eavesdrop and own any name.
void WriteBusConfigWithoutServices(const std::filesystem::path& file) {
    std::ofstream(file)
        << ("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig>\n"
            "  <type>session</type>\n"
            "  <listen>unix:tmpdir=/tmp</listen>\n"
            "  <auth>EXTERNAL</auth>\n"
            "  <policy context=\"default\">\n"
            "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
            "    <allow eavesdrop=\"true\"/>\n"
            "    <allow own=\"*\"/>\n"
            "  </policy>\n"
            "</busconfig>\n");
}

// An empty config path runs the default session configuration; the daemon prints its address on
// standard output, which the pipe captures, and environment is added to the inherited variables.
std::optional<SessionBus> StartSessionBus(const std::vector<std::string>& environment,
                                          const std::filesystem::path& config) {
    if (!ProgramAvailable("dbus-daemon")) {
        return std::nullopt;
    }
    auto started = SpawnWithPipe(
        {"dbus-daemon", config.empty() ? "--session" : "--config-file=" + config.string(),
         "--nofork", "--print-address=1"},
        1, environment);
    if (!started) {
        return std::nullopt;
    }
    SessionBus bus{"", BackgroundProcess(started->first)};
    bus.address = FirstLine(started->second);
    if (bus.address.empty()) {
        return std::nullopt;
    }
    return bus;
}

// Splits the entry's Exec value by shell rules and turns each %% into %, leaving field codes such
// as %f in place; a missing file or key gives an empty list.
std::vector<std::string> ExecLineArguments(const std::filesystem::path& entry) {
    std::vector<std::string> arguments;
    GKeyFile* file = g_key_file_new();
    gchar* exec = nullptr;
    if (g_key_file_load_from_file(file, entry.c_str(), G_KEY_FILE_NONE, nullptr)) {
        exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
    }
    gchar** argv = nullptr;
    if (exec && g_shell_parse_argv(exec, nullptr, &argv, nullptr)) {
        for (gchar** argument = argv; *argument; ++argument) {
            std::string text;
            for (const char* c = *argument; *c; ++c) {
                text += *c;
                // Keeps one % of the pair and skips the second.
                if (c[0] == '%' && c[1] == '%') {
                    ++c;
                }
            }
            arguments.push_back(text);
        }
        g_strfreev(argv);
    }
    g_free(exec);
    g_key_file_free(file);
    return arguments;
}

// GLib gives no info for a file it cannot load as an application entry, and then the answer is
// false.
bool SessionWouldStart(const std::filesystem::path& entry) {
    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(entry.c_str());
    if (!info) {
        return false;
    }
    g_object_unref(info);
    return true;
}

// Unlike SpawnWithPipe, the child gets only environment with nothing inherited, and all three
// standard descriptors go to /dev/null; it still gets its own process group, so BackgroundProcess
// stops what it starts.
std::optional<BackgroundProcess> StartInCleanEnvironment(
    const std::vector<std::string>& command, const std::vector<std::string>& environment) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    std::vector<std::string> arguments = command;
    std::vector<std::string> variables = environment;
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        return std::nullopt;
    }
    return BackgroundProcess(pid);
}

// For programs that show readiness with a line on standard output; if one prints nothing, it is
// stopped and nullopt is returned.
std::optional<BackgroundProcess> StartAndAwaitFirstLine(const std::vector<std::string>& command) {
    auto started = SpawnWithPipe(command, 1, {});
    if (!started) {
        return std::nullopt;
    }
    BackgroundProcess process(started->first);
    if (FirstLine(started->second).empty()) {
        return std::nullopt;
    }
    return process;
}

// GLib's shared session connection ends the process when the bus closes; turning that off lets a
// test outlive a bus it stopped.
void SurviveSessionBusEnd() {
    if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
        g_dbus_connection_set_exit_on_close(bus, FALSE);
        g_object_unref(bus);
    }
}

}  // namespace lumora::test
