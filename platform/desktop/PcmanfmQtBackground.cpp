/*
 * Sets the LXQt desktop's wallpaper by running pcmanfm-qt with its lxqt profile, then reads its
 * settings.conf back to check what was stored. Show hands over a snapshot of the picture. If the
 * desktop stored another mode, or no painter or bitmap writer is set, Show writes the wanted
 * WallpaperMode into the file itself. Otherwise it paints the picture for the primary monitor into
 * a bitmap and hands that over. Every failure is rethrown by Fail as CommandLineDesktopFailed,
 * with the cause.
 */
#include "platform/desktop/PcmanfmQtBackground.h"

#include <algorithm>
#include <utility>

#include "platform/ChildProcess.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/desktop/QtIniText.h"
#include "platform/desktop/SessionMonitors.h"
#include "platform/desktop/SpannedImage.h"
#include "platform/desktop/WallpaperSnapshot.h"

namespace lumora {
namespace {

constexpr char kProgram[] = "pcmanfm-qt";
// The profile LXQt's session starts its desktop with.
constexpr char kProfile[] = "lxqt";
constexpr std::string_view kGroup = "Desktop";

}  // namespace

PcmanfmQtBackground::PcmanfmQtBackground(WallpaperServices services,
                                         const EnvironmentLookup& environment)
    : services_(std::move(services)) {
    // An empty or unset XDG_CONFIG_HOME falls back to HOME's .config folder.
    const std::string configHome = environment("XDG_CONFIG_HOME").value_or("");
    const std::filesystem::path config =
        configHome.empty() ? PathFromUtf8(environment("HOME").value_or("")) / ".config"
                           : PathFromUtf8(configHome);
    // Example: HOME=/home/u with no XDG_CONFIG_HOME gives
    // /home/u/.config/pcmanfm-qt/lxqt/settings.conf.
    settings_ = config / kProgram / kProfile / "settings.conf";
}

// Centred, and any value the switch does not list, map to "center".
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
                                                      std::string_view mode) {
    return {kProgram,           std::string("--profile=") + kProfile,
            "--set-wallpaper",  picture.string(),
            "--wallpaper-mode", std::string(mode)};
}

// Always throws, so no caller continues past it.
void PcmanfmQtBackground::Fail(const Error& cause) const {
    throw Error(ErrorKind::CommandLineDesktopFailed, {std::string(Name()), kProgram}, cause);
}

std::string PcmanfmQtBackground::ReadSettings() const {
    try {
        // A missing settings file reads as empty text, which NotKept then reports as a value that
        // was not kept.
        return FileExists(settings_) ? ReadWholeFile(settings_) : std::string();
    } catch (const Error& error) {
        Fail(error);
    }
}

namespace {

// The key's value in the text must be `value`; the setting named otherwise.
std::optional<Error> NotKept(const std::filesystem::path& file, const std::string& text,
                             std::string_view key, std::string_view value) {
    // A missing key compares as an empty value.
    const std::string kept = QtIniValue(text, kGroup, key).value_or("");
    if (kept == value) {
        return std::nullopt;
    }
    return Error(ErrorKind::DesktopSettingNotKept,
                 {file.string() + " [" + std::string(kGroup) + "] " + std::string(key), kept});
}

}  // namespace

std::string PcmanfmQtBackground::Hand(const std::filesystem::path& picture,
                                      std::string_view mode) const {
    // The settings are read only after the child process has exited with success.
    const ProcessOutcome outcome = RunChildProcess(Command(picture, mode));
    if (!outcome.Succeeded()) {
        Fail(ProcessFailure(outcome));
    }
    const std::string text = ReadSettings();
    if (const auto problem = NotKept(settings_, text, "Wallpaper", picture.string())) {
        Fail(*problem);
    }
    // Returns the mode the desktop stored, which may differ from the one asked for.
    return QtIniValue(text, kGroup, "WallpaperMode").value_or("");
}

void PcmanfmQtBackground::KeepMode(const std::filesystem::path& picture,
                                   std::string_view mode) const {
    std::string text = ReadSettings();
    // When the file already holds the mode, nothing is written and nothing is read back.
    if (QtIniValue(text, kGroup, "WallpaperMode") == mode) {
        return;
    }
    try {
        WriteFileAtomically(settings_, WithQtIniValue(text, kGroup, "WallpaperMode", mode));
    } catch (const Error& error) {
        Fail(error);
    }
    // Read again, so both the picture and the mode are checked as they stand in the file.
    text = ReadSettings();
    const std::string path = picture.string();
    for (const auto& [key, value] :
         {std::pair<std::string_view, std::string_view>{"Wallpaper", path},
          {"WallpaperMode", mode}}) {
        if (const auto problem = NotKept(settings_, text, key, value)) {
            Fail(*problem);
        }
    }
}

void PcmanfmQtBackground::Show(const std::filesystem::path& picture, WallpaperPlacement placement) {
    const std::string_view mode = Mode(placement);
    // This snapshot is kept only on the first path below; the composed path keeps its own bitmap
    // snapshot instead.
    WallpaperSnapshot handed(picture);
    const std::string desktopsOwn = Hand(handed.Path(), mode);
    if (desktopsOwn != mode || !services_.paint || !services_.writeBitmap) {
        KeepMode(handed.Path(), mode);
        handed.Keep();
        return;
    }
    DetectedDesktop lxqt;
    lxqt.kind = DesktopKind::Lxqt;
    const std::vector<Monitor> monitors = SessionMonitors(lxqt);
    const auto primary = std::find_if(monitors.begin(), monitors.end(),
                                      [](const Monitor& monitor) { return monitor.primary; });
    const Monitor& screen = primary == monitors.end() ? monitors.front() : *primary;
    // Only the primary monitor's image is composed, or the first monitor's when none is primary.
    const ScreenImage composed = ComposeMonitorImage({screen, picture, placement}, services_.paint);
    WallpaperSnapshot placed(
        ".bmp", [&](const std::filesystem::path& path) { services_.writeBitmap(path, composed); });
    // As it is on the primary monitor, and whole on the others.
    const std::string_view shownAs = desktopsOwn == "fit" ? "stretch" : "fit";
    Hand(placed.Path(), shownAs);
    // The mode is forced after handing over, as on the first path. The bitmap snapshot is kept
    // only after both checks pass.
    KeepMode(placed.Path(), shownAs);
    placed.Keep();
}

void PcmanfmQtBackground::ShowOnMonitors(const std::vector<MonitorPicture>& monitors) {
    const auto primary =
        std::find_if(monitors.begin(), monitors.end(),
                     [](const MonitorPicture& shown) { return shown.monitor.primary; });
    // Every monitor gets the primary's picture and placement, or the first entry's when none is
    // primary.
    Show((primary == monitors.end() ? monitors.front() : *primary).picture,
         (primary == monitors.end() ? monitors.front() : *primary).placement);
}

}  // namespace lumora
