#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/DesktopBackend.h"

namespace lumora {

// KDE Plasma 5 and 6: plasmashell's script interface on the session bus
// (org.kde.plasmashell /PlasmaShell org.kde.PlasmaShell.evaluateScript) sets every desktop's
// image and fill mode. With several monitors each screen's desktop gets the picture of its
// monitor.
class PlasmaShellBackground : public DesktopBackend {
public:
    std::string_view Name() const override { return "KDE Plasma"; }
    bool ReadsPictureFile() const override { return true; }
    std::string_view ServiceName() const override { return "org.kde.plasmashell"; }
    void Show(const std::filesystem::path& picture, WallpaperPlacement placement) override;
    void ShowOnMonitors(const std::vector<MonitorPicture>& monitors) override;
};

// The script Show() sends: the picture's file:// URI as a JavaScript string literal, and the
// fill mode (6 centred, 3 tiled, 0 stretched) for each of desktops().
std::string PlasmaWallpaperScript(const std::filesystem::path& picture,
                                  WallpaperPlacement placement);

// The script ShowOnMonitors() sends, the monitors (left to right) with the files to show and their
// fill modes: each desktop of a screen gets the picture of the monitor at the same place in the
// left-to-right order
// of the screens' geometries (screenGeometry(d.screen)), which Plasma gives in layout units, not
// our physical pixels; a desktop of no screen gets the primary monitor's picture.
std::string PlasmaMonitorsScript(const std::vector<MonitorPicture>& monitors);

}  // namespace lumora
