/*
 * Starts a headless sway with a clean environment and finds its IPC and Wayland sockets by polling
 * the runtime folder. It also reads screenshots taken with grim as binary PPM into a GrimScreen,
 * whose At decodes one pixel. Capture needs the runtime folder and the Wayland name that
 * StartHeadlessSway found, so that must succeed first. MissingSwayTool lets a test skip before any
 * of this runs.
 */
#include "tests/support/HeadlessSway.h"

#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/ChildProcess.h"
#include "platform/Files.h"

namespace lumora::test {

std::optional<HeadlessSway> StartHeadlessSway(const std::filesystem::path& runtime, int outputs) {
    namespace fs = std::filesystem;
    if (!ProgramAvailable("sway") || !ProgramAvailable("setpriv")) {
        return std::nullopt;
    }
    fs::create_directories(runtime);
    std::vector<std::string> command = {"sway", "-c", "/dev/null"};
    // As root, the runtime folder is handed to uid and gid 65534 and sway is wrapped in setpriv to
    // drop to that user; if the folder cannot be handed over, nothing is returned.
    if (geteuid() == 0) {
        constexpr uid_t kNobody = 65534;
        if (chown(runtime.c_str(), kNobody, kNobody) != 0) {
            return std::nullopt;
        }
        command.insert(command.begin(),
                       {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    }
    fs::permissions(runtime, fs::perms::owner_all);
    // Adds search permission on the parent so that the unprivileged user can reach the runtime
    // folder.
    fs::permissions(runtime.parent_path(), fs::perms::others_exec | fs::perms::group_exec,
                    fs::perm_options::add);
    auto process = StartInCleanEnvironment(
        command, {"PATH=/usr/bin:/bin", "XDG_RUNTIME_DIR=" + runtime.string(),
                  "WLR_BACKENDS=headless", "WLR_HEADLESS_OUTPUTS=" + std::to_string(outputs),
                  "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman"});
    if (!process) {
        return std::nullopt;
    }
    HeadlessSway sway{{}, {}, std::move(*process)};
    // Polls every 100 ms, at most 100 times (10 s), until both sockets appear; the lock file
    // beside the Wayland socket is skipped.
    for (int attempt = 0; attempt < 100 && (sway.socket.empty() || sway.wayland.empty());
         ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(runtime, error)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("sway-ipc.")) {
                sway.socket = entry.path();
            } else if (name.starts_with("wayland-") && !name.ends_with(".lock")) {
                sway.wayland = name;
            }
        }
    }
    // Only the IPC socket is required: a missing Wayland name still returns the compositor.
    if (sway.socket.empty()) {
        return std::nullopt;
    }
    return sway;
}

std::uint32_t GrimScreen::At(int x, int y) const {
    // Three bytes per pixel, row by row: for width 4, pixel (1, 2) starts at (2*4+1)*3 = 27.
    const std::size_t at = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
    return std::uint32_t(std::uint8_t(pixels[at])) << 16 |
           std::uint32_t(std::uint8_t(pixels[at + 1])) << 8 | std::uint8_t(pixels[at + 2]);
}

GrimScreen Capture(const std::filesystem::path& runtime, const std::string& wayland,
                   const std::filesystem::path& file, const std::string& output) {
    std::vector<std::string> command = {
        "env", "XDG_RUNTIME_DIR=" + runtime.string(), "WAYLAND_DISPLAY=" + wayland, "grim", "-t",
        "ppm"};
    if (!output.empty()) {
        command.insert(command.end(), {"-o", output});
    }
    command.push_back(file.string());
    GrimScreen screen;
    if (!RunChildProcess(command).Succeeded()) {
        return screen;
    }
    const std::string data = ReadWholeFile(file);
    // "P6\nW H\n255\n" then the pixels.
    std::size_t at = 0;
    std::vector<std::string> header;
    // Splits off the first four tokens at spaces or newlines (magic, width, height, maximum
    // value); the pixels start right after the fourth separator.
    while (header.size() < 4 && at < data.size()) {
        const std::size_t end = data.find_first_of(" \n", at);
        header.push_back(data.substr(at, end - at));
        at = end + 1;
    }
    if (header.size() == 4 && header[0] == "P6") {
        screen.width = std::stoi(header[1]);
        screen.height = std::stoi(header[2]);
        screen.pixels = data.substr(at);
    }
    return screen;
}

std::optional<std::string> MissingSwayTool() {
    for (const char* tool : {"sway", "swaymsg", "swaybg", "grim", "setpriv"}) {
        if (!ProgramAvailable(tool)) {
            return tool;
        }
    }
    return std::nullopt;
}

}  // namespace lumora::test
