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
// returns, with WallpaperMode as it was when the desktop started: it draws the mode given on its
// command line but keeps its own. The show therefore writes WallpaperMode itself, every other line
// of the file as it was, so that a desktop started again shows the same placement.
//
// The desktop draws a mode only when it differs from the one it started with: asked for that one
// after another, it would keep drawing the other. A placement whose mode is the desktop's own is
// therefore composed at the primary monitor's size and handed as a mode that shows such a picture
// as it is ("fit").
class PcmanfmQtBackground : public DesktopBackend {
public:
    explicit PcmanfmQtBackground(WallpaperServices services,
                                 const EnvironmentLookup& environment = ProcessEnvironment);

    std::string_view Name() const override { return "LXQt"; }
    // It does read the file, under names of its own (WallpaperSnapshot) it makes itself, one of
    // them perhaps a picture it composed: the bridge hands it the picture as it is.
    bool ReadsPictureFile() const override { return false; }
    std::string_view ServiceName() const override { return "org.pcmanfm.PCManFM"; }
    bool ShowsEachMonitor() const override { return false; }
    // Error CommandLineDesktopFailed naming LXQt when the command fails or, with the cause
    // DesktopSettingNotKept naming the file's setting, when settings.conf does not read back the
    // picture and its mode (no desktop running, say); the painter's error for a picture it
    // composes.
    void Show(const std::filesystem::path& picture, WallpaperPlacement placement) override;
    // The primary monitor's picture for all.
    void ShowOnMonitors(const std::vector<MonitorPicture>& monitors) override;

    // The command that hands the desktop a picture in a mode.
    static std::vector<std::string> Command(const std::filesystem::path& picture,
                                            std::string_view mode);
    // pcmanfm-qt's name for the placement, as settings.conf and its command line have it.
    static std::string_view Mode(WallpaperPlacement placement);
    // The profile's settings: $XDG_CONFIG_HOME (or ~/.config)/pcmanfm-qt/lxqt/settings.conf.
    const std::filesystem::path& SettingsFile() const { return settings_; }

private:
    // Hands the picture over and reads the file back: the mode the desktop keeps as its own.
    std::string Hand(const std::filesystem::path& picture, std::string_view mode) const;
    // Writes the mode into the file, unless it is there, and reads both back.
    void KeepMode(const std::filesystem::path& picture, std::string_view mode) const;
    std::string ReadSettings() const;
    [[noreturn]] void Fail(const Error& cause) const;

    WallpaperServices services_;
    std::filesystem::path settings_;
};

}  // namespace lumora
