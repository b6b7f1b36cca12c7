#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/DesktopDetection.h"

namespace lumora {

// LXQt's desktop: pcmanfm-qt --desktop --profile=lxqt draws the wallpaper, one picture for all of
// LXQt's screens, and keeps it in its profile's settings.conf. Its own command hands it a picture
// over the session bus, where the running desktop owns org.pcmanfm.PCManFM; with no desktop
// running, the command succeeds and changes nothing.
//
// Read back: the desktop writes the picture's path into [Desktop] Wallpaper before the command
// returns. It does not keep the placement given on its command line (WallpaperMode keeps the
// mode it started with), so the show writes WallpaperMode itself, every other line of the file
// as it was: a desktop started again after it shows the same placement.
class PcmanfmQtBackground : public DesktopBackend {
public:
    explicit PcmanfmQtBackground(const EnvironmentLookup& environment = ProcessEnvironment);

    std::string_view Name() const override { return "LXQt"; }
    bool ReadsPictureFile() const override { return true; }
    std::string_view ServiceName() const override { return "org.pcmanfm.PCManFM"; }
    bool ShowsEachMonitor() const override { return false; }
    // Error CommandLineDesktopFailed naming LXQt when the command fails or, with the cause
    // DesktopSettingNotKept naming the file's setting, when settings.conf does not read back the
    // picture and its mode (no desktop running, say).
    void Show(const std::filesystem::path& picture, WallpaperPlacement placement) override;
    // The primary monitor's picture for all.
    void ShowOnMonitors(const std::vector<MonitorPicture>& monitors) override;

    // The command Show() runs.
    static std::vector<std::string> Command(const std::filesystem::path& picture,
                                            WallpaperPlacement placement);
    // pcmanfm-qt's name for the placement, as settings.conf and its command line have it.
    static std::string_view Mode(WallpaperPlacement placement);
    // The profile's settings: $XDG_CONFIG_HOME (or ~/.config)/pcmanfm-qt/lxqt/settings.conf.
    const std::filesystem::path& SettingsFile() const { return settings_; }

private:
    std::filesystem::path settings_;
};

}  // namespace lumora
