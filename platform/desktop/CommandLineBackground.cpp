#include "platform/desktop/CommandLineBackground.h"

#include "platform/ChildProcess.h"
#include "platform/Error.h"

namespace lumora {

std::string_view CommandLineBackground::Name() const {
    return desktop_ == Desktop::Lxqt ? "LXQt" : "sway";
}

std::vector<std::string> CommandLineBackground::Command(const std::filesystem::path& picture,
                                                        WallpaperPlacement placement) const {
    const bool tiled = placement == WallpaperPlacement::Tiled;
    const bool stretched = placement == WallpaperPlacement::Stretched;
    if (desktop_ == Desktop::Lxqt) {
        return {"pcmanfm-qt", "--set-wallpaper", picture.string(), "--wallpaper-mode",
                tiled       ? "tile"
                : stretched ? "stretch"
                            : "center"};
    }
    return {"swaymsg", "output",         "*",
            "bg",      picture.string(), tiled ? "tile" : stretched ? "stretch" : "center"};
}

void CommandLineBackground::Show(const std::filesystem::path& picture,
                                 WallpaperPlacement placement) {
    const auto command = Command(picture, placement);
    const ProcessOutcome outcome = RunChildProcess(command);
    if (!outcome.Succeeded()) {
        throw Error(ErrorKind::CommandLineDesktopFailed, {std::string(Name()), command.front()},
                    ProcessFailure(outcome));
    }
}

}  // namespace lumora
