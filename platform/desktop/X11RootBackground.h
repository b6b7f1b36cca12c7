#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/desktop/DesktopBackend.h"

namespace lumora {

// Plain X11 without a desktop: the program paints the picture into a pixmap, makes it the root
// window's background, and names it in _XROOTPMAP_ID and ESETROOT_PMAP_ID so that terminals and
// compositors that draw the root background find it. The pixmap outlives the connection (the
// connection's resources are kept), and the one an earlier run left is freed. With several
// monitors each monitor's rectangle of the root shows the picture placed for it, on black. The
// screen is painted straight into memory shared with the server (MIT-SHM) where it offers that.
class X11RootBackground : public DesktopBackend {
public:
    explicit X11RootBackground(ScreenPainter painter);

    std::string_view Name() const override { return "X11 без рабочего стола"; }
    bool ReadsPictureFile() const override { return false; }
    void Show(const std::filesystem::path& picture, WallpaperPlacement placement) override;
    void ShowOnMonitors(const std::vector<MonitorPicture>& monitors) override;

private:
    // Paints every pixel of the screen's area, in place.
    using Composer = std::function<void(const ScreenArea& screen)>;
    void PaintRoot(const Composer& compose);

    ScreenPainter painter_;
};

}  // namespace lumora
