#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/WallpaperSnapshot.h"

namespace lumora {

// KDE Plasma 5 and 6: plasmashell's script interface on the session bus
// (org.kde.plasmashell /PlasmaShell org.kde.PlasmaShell.evaluateScript) sets every desktop's
// image and fill mode, then reads them back from the desktop: a setting the shell did not keep
// fails, naming it. With several monitors each screen's desktop gets the picture of its monitor.
// A shell that runs but has no desktop on a screen yet (the second after it took its bus name)
// is still starting, and the show is made again within the bridge's wait.
class PlasmaShellBackground : public DesktopBackend {
public:
    explicit PlasmaShellBackground(WallpaperServices services) : services_(std::move(services)) {}

    std::string_view Name() const override { return "KDE Plasma"; }
    bool ReadsPictureFile() const override { return true; }
    std::string_view ServiceName() const override { return "org.kde.plasmashell"; }
    bool StillStarting(const Error& failure) const override;
    bool ComposesPicture(WallpaperPlacement placement) const override;
    void Show(const std::filesystem::path& picture, WallpaperPlacement placement) override;
    void ShowOnMonitors(const std::vector<MonitorPicture>& monitors) override;

private:
    // Plasma 6 has no tiled fill mode: a tiled monitor's picture becomes a bitmap of the
    // monitor's size, tiled from its top-left corner and stretched, held in `composed`.
    std::vector<MonitorPicture> WithoutTiling(
        const std::vector<MonitorPicture>& monitors,
        std::vector<std::unique_ptr<WallpaperSnapshot>>& composed) const;

    WallpaperServices services_;
};

// The fill mode (QtQuick's Image.FillMode) a placement is shown with: 6 centred (also «Лучший
// вид», a bitmap composed for the screen), 3 tiled (Plasma 5; from the screen's centre), 0
// stretched.
int PlasmaFillMode(WallpaperPlacement placement);

// Whether the session's Plasma lacks the tiled fill mode: KDE_SESSION_VERSION 6 or later.
bool PlasmaWithoutTiling();

// The script Show() sends: the picture's file:// URI as a JavaScript string literal, and the
// fill mode for each of desktops(), read back as PlasmaMonitorsScript's.
std::string PlasmaWallpaperScript(const std::filesystem::path& picture,
                                  WallpaperPlacement placement);

// The script ShowOnMonitors() sends, the monitors (left to right) with the files to show and their
// fill modes: each desktop of a screen gets the picture of the monitor at the same place in the
// left-to-right order of the screens' geometries (screenGeometry(d.screen)), which Plasma gives
// in layout units, not our physical pixels; a desktop of no screen gets the primary monitor's.
// After writing, each desktop's plugin, Image and FillMode are read back; the script prints one
// line "not kept<TAB>desktop id<TAB>key<TAB>value read" for each that differs, and last
// "desktops on screens<TAB>count".
std::string PlasmaMonitorsScript(const std::vector<MonitorPicture>& monitors);

// KDE Plasma's own slideshow: the desktops whose wallpaper plugin is the slideshow
// (org.kde.slideshow) are switched to the image plugin; their containment ids, as text. Error
// (PlasmaFailed) when plasmashell cannot be asked.
std::vector<std::string> SwitchPlasmaSlideshowsOff();

// Puts the slideshow plugin back on the desktops of these containment ids that still exist.
// Error as SwitchPlasmaSlideshowsOff's.
void SwitchPlasmaSlideshowsOn(const std::vector<std::string>& desktopIds);

}  // namespace lumora
