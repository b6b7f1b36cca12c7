#include "platform/desktop/PcmanfmQtBackground.h"

#include <algorithm>

#include "platform/ChildProcess.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/desktop/QtIniText.h"
#include "platform/desktop/WallpaperSnapshot.h"

namespace lumora {
namespace {

constexpr char kProgram[] = "pcmanfm-qt";
// The profile LXQt's session starts its desktop with.
constexpr char kProfile[] = "lxqt";
constexpr std::string_view kGroup = "Desktop";

}  // namespace

PcmanfmQtBackground::PcmanfmQtBackground(const EnvironmentLookup& environment) {
    const std::string configHome = environment("XDG_CONFIG_HOME").value_or("");
    const std::filesystem::path config =
        configHome.empty() ? PathFromUtf8(environment("HOME").value_or("")) / ".config"
                           : PathFromUtf8(configHome);
    settings_ = config / kProgram / kProfile / "settings.conf";
}

std::string_view PcmanfmQtBackground::Mode(WallpaperPlacement placement) {
    switch (placement) {
        case WallpaperPlacement::Tiled:
            return "tile";
        case WallpaperPlacement::Stretched:
            return "stretch";
        case WallpaperPlacement::Centred:
            break;
    }
    return "center";
}

std::vector<std::string> PcmanfmQtBackground::Command(const std::filesystem::path& picture,
                                                      WallpaperPlacement placement) {
    return {kProgram,           std::string("--profile=") + kProfile,
            "--set-wallpaper",  picture.string(),
            "--wallpaper-mode", std::string(Mode(placement))};
}

void PcmanfmQtBackground::Show(const std::filesystem::path& picture, WallpaperPlacement placement) {
    const std::vector<std::string> command = Command(picture, placement);
    const auto fail = [&](const Error& cause) {
        throw Error(ErrorKind::CommandLineDesktopFailed, {std::string(Name()), kProgram}, cause);
    };
    const ProcessOutcome outcome = RunChildProcess(command);
    if (!outcome.Succeeded()) {
        fail(ProcessFailure(outcome));
    }
    const auto read = [&] {
        try {
            return FileExists(settings_) ? ReadWholeFile(settings_) : std::string();
        } catch (const Error& error) {
            fail(error);
        }
        return std::string();
    };
    const auto check = [&](const std::string& text, std::string_view key, std::string_view value) {
        const std::string kept = QtIniValue(text, kGroup, key).value_or("");
        if (kept != value) {
            fail(Error(
                ErrorKind::DesktopSettingNotKept,
                {settings_.string() + " [" + std::string(kGroup) + "] " + std::string(key), kept}));
        }
    };
    std::string text = read();
    check(text, "Wallpaper", picture.string());
    const std::string_view mode = Mode(placement);
    if (QtIniValue(text, kGroup, "WallpaperMode") != mode) {
        try {
            WriteFileAtomically(settings_, WithQtIniValue(text, kGroup, "WallpaperMode", mode));
        } catch (const Error& error) {
            fail(error);
        }
        text = read();
        check(text, "Wallpaper", picture.string());
        check(text, "WallpaperMode", mode);
    }
}

void PcmanfmQtBackground::ShowOnMonitors(const std::vector<MonitorPicture>& monitors) {
    const auto primary =
        std::find_if(monitors.begin(), monitors.end(),
                     [](const MonitorPicture& shown) { return shown.monitor.primary; });
    const MonitorPicture& shown = primary == monitors.end() ? monitors.front() : *primary;
    WallpaperSnapshots snapshots;
    Show(snapshots.Of(shown.picture), shown.placement);
    snapshots.Keep();
}

}  // namespace lumora
