#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/desktop/DesktopBackend.h"

namespace lumora {

// KDE Plasma 5 and 6: plasmashell's script interface on the session bus
// (org.kde.plasmashell /PlasmaShell org.kde.PlasmaShell.evaluateScript) sets every desktop's
// image and fill mode.
class PlasmaShellBackground : public DesktopBackend {
public:
    std::string_view Name() const override { return "KDE Plasma"; }
    bool ReadsPictureFile() const override { return true; }
    void Show(const std::filesystem::path& picture, WallpaperPlacement placement) override;
};

// The script Show() sends: the picture's file:// URI as a JavaScript string literal, and the
// fill mode (6 centred, 3 tiled, 0 stretched) for each of desktops().
std::string PlasmaWallpaperScript(const std::filesystem::path& picture,
                                  WallpaperPlacement placement);

}  // namespace lumora
