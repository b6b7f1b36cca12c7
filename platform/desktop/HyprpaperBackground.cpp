/*
 * Finds hyprpaper's control socket and drives it with one connection per text command. Show turns
 * a single picture into one MonitorPicture for each Wayland output. ShowOnMonitors composes and
 * writes a bitmap per output, sends preload and wallpaper for each, then unload unused, and keeps
 * the snapshots only after every command was answered. Send connects, writes the command, and
 * reads until the answer is exactly "ok", the peer closes, or more than 4096 bytes have arrived.
 */
#include "platform/desktop/HyprpaperBackground.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/Error.h"
#include "platform/OwnedDescriptor.h"
#include "platform/desktop/SpannedImage.h"
#include "platform/desktop/UnixSocket.h"
#include "platform/desktop/WallpaperSnapshot.h"
#include "platform/desktop/WaylandOutputs.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

// hyprpaper answers at once; a socket left by one that hangs must not hold the show for long.
constexpr int kAnswerMs = 5000;

}  // namespace

std::optional<fs::path> HyprpaperSocket(const EnvironmentLookup& environment) {
    const auto instance = environment("HYPRLAND_INSTANCE_SIGNATURE");
    // A signature with a slash is refused: it would lead the socket path out of the hypr folder.
    if (!instance || instance->empty() || instance->find('/') != std::string::npos) {
        return std::nullopt;
    }
    std::vector<fs::path> folders;
    if (const auto runtime = environment("XDG_RUNTIME_DIR"); runtime && !runtime->empty()) {
        folders.push_back(fs::path(*runtime) / "hypr");
    }
    // The runtime folder is tried first and /tmp/hypr last; the first path that is a socket wins.
    folders.emplace_back("/tmp/hypr");
    for (const fs::path& folder : folders) {
        const fs::path socket = folder / *instance / ".hyprpaper.sock";
        std::error_code error;
        // The error_code overload does not throw; an error, or no file at all, counts as no
        // socket.
        if (fs::is_socket(socket, error)) {
            return socket;
        }
    }
    return std::nullopt;
}

void HyprpaperBackground::Show(const fs::path& picture, WallpaperPlacement placement) {
    std::vector<MonitorPicture> monitors;
    for (const Monitor& output : ReadWaylandSession(environment_).outputs) {
        monitors.push_back({output, picture, placement});
    }
    // No outputs means there is nothing to show the picture on, which is reported rather than
    // passed over as success.
    if (monitors.empty()) {
        throw Error(ErrorKind::WaylandNoOutput);
    }
    ShowOnMonitors(monitors);
}

void HyprpaperBackground::ShowOnMonitors(const std::vector<MonitorPicture>& monitors) {
    // Every bitmap is composed and written before hyprpaper is told anything: a bad picture leaves
    // the outputs as they were.
    WallpaperSnapshots snapshots;
    std::vector<std::pair<std::string, fs::path>> shown;
    for (const MonitorPicture& monitor : monitors) {
        const ScreenImage composed = ComposeMonitorImage(monitor, services_.paint);
        // Each output's bitmap is written under that output's name, so outputs showing one picture
        // in different placements get separate files.
        shown.emplace_back(
            monitor.monitor.name,
            snapshots.Written(monitor.monitor.name, ".bmp", [&](const fs::path& path) {
                services_.writeBitmap(path, composed);
            }));
    }
    // A throwing Send skips Keep; outputs already told keep what they were told.
    for (const auto& [output, path] : shown) {
        Send("preload " + path.string());
        Send("wallpaper " + output + "," + path.string());
    }
    // Sent after every wallpaper command, so hyprpaper releases only pictures no output shows any
    // more, those of earlier shows included.
    Send("unload unused");
    snapshots.Keep();
}

void HyprpaperBackground::Send(const std::string& command) const {
    const auto unreachable = [&](int code) {
        return Error(ErrorKind::HyprpaperUnreachable, {socket_.string()}, SystemError(code));
    };
    // A new connection for every command; SOCK_CLOEXEC keeps the descriptor out of child
    // processes.
    OwnedDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.Get() < 0) {
        throw unreachable(errno);
    }
    // A non-zero result is the failure's error code.
    if (const int failure = ConnectToPath(socket.Get(), socket_.string())) {
        throw unreachable(failure);
    }
    if (!SendAll(socket.Get(), command)) {
        throw unreachable(errno);
    }
    std::string answer;
    char buffer[512];
    for (;;) {
        pollfd wait{socket.Get(), POLLIN, 0};
        // Each wait lasts up to kAnswerMs and starts again after every piece received, so a peer
        // that keeps trickling bytes is cut off only by the size limit or by closing.
        const int ready = ::poll(&wait, 1, kAnswerMs);
        // A signal interrupting poll or recv retries the call; poll returning 0 is the timeout,
        // reported as ETIMEDOUT.
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            throw unreachable(ready == 0 ? ETIMEDOUT : errno);
        }
        const ssize_t got = ::recv(socket.Get(), buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // The peer closing, a recv error, or an answer already past 4096 bytes ends the read, and
        // whatever arrived is then judged.
        if (got <= 0 || answer.size() > 4096) {
            break;
        }
        answer.append(buffer, static_cast<std::size_t>(got));
        if (answer == "ok") {
            break;  // all of it: an answer of its own is what hyprpaper sends
        }
    }
    // For example, "wallpaper DP-1,/x.bmp" answered with an error text, or with nothing before the
    // peer closed, throws HyprpaperRefused carrying the command and that answer.
    if (answer != "ok") {
        throw Error(ErrorKind::HyprpaperRefused, {command, answer});
    }
}

}  // namespace lumora
