/*
 * Sets the wallpaper under sway by running swaymsg with an output's bg command, one child process
 * per call, and turns a failed run into an Error naming the backend and the program. The socket
 * taken from SWAYSOCK is used only to wait until sway answers.
 */
#include "platform/desktop/CommandLineBackground.h"

#include "platform/ChildProcess.h"
#include "platform/Error.h"
#include "platform/desktop/SwayIpcSocket.h"
#include "platform/desktop/WallpaperSnapshot.h"

namespace lumora {

CommandLineBackground::CommandLineBackground(const EnvironmentLookup& environment)
    : socket_(environment("SWAYSOCK").value_or("")) {}

ServiceWait CommandLineBackground::AwaitService(std::chrono::milliseconds bound) const {
    return AwaitSwayIpc(socket_, bound);
}

std::string_view CommandLineBackground::Name() const {
    return "sway";
}

std::vector<std::string> CommandLineBackground::Command(const std::filesystem::path& picture,
                                                        WallpaperPlacement placement,
                                                        std::string_view output) const {
    const bool tiled = placement == WallpaperPlacement::Tiled;
    const bool stretched = placement == WallpaperPlacement::Stretched;
    // Tiled maps to tile, Stretched to stretch, and every other placement to center.
    return {"swaymsg", "output",         std::string(output),
            "bg",      picture.string(), tiled ? "tile" : stretched ? "stretch" : "center"};
}

void CommandLineBackground::Show(const std::filesystem::path& picture,
                                 WallpaperPlacement placement) {
    Run(Command(picture, placement));
}

void CommandLineBackground::ShowOnMonitors(const std::vector<MonitorPicture>& monitors) {
    WallpaperSnapshots snapshots;
    // One command an output: sway would split a single one at a comma in a file's name.
    for (const MonitorPicture& shown : monitors) {
        // Each picture goes through snapshots.Of, and the path it returns is what swaymsg gets.
        // Keep is reached only after every output's command has succeeded, because a throwing Run
        // leaves the loop first.
        Run(Command(snapshots.Of(shown.picture), shown.placement, shown.monitor.name));
    }
    snapshots.Keep();
}

void CommandLineBackground::Run(const std::vector<std::string>& command) const {
    const ProcessOutcome outcome = RunChildProcess(command);
    if (!outcome.Succeeded()) {
        // command.front() is always swaymsg here, the program that failed.
        throw Error(ErrorKind::CommandLineDesktopFailed, {std::string(Name()), command.front()},
                    ProcessFailure(outcome));
    }
}

}  // namespace lumora
