#pragma once

#include <filesystem>
#include <string_view>

#include "platform/desktop/DesktopBackend.h"

namespace lumora {

// Plain X11 without a desktop: the program paints the picture into a pixmap, makes it the root
// window's background, and names it in _XROOTPMAP_ID and ESETROOT_PMAP_ID so that terminals and
// compositors that draw the root background find it. The pixmap outlives the connection (the
// connection's resources are kept), and the one an earlier run left is freed.
class X11RootBackground : public DesktopBackend {
public:
    explicit X11RootBackground(ScreenPainter painter);

    std::string_view Name() const override { return "X11 без рабочего стола"; }
    bool ReadsPictureFile() const override { return false; }
    void Show(const std::filesystem::path& picture, WallpaperPlacement placement) override;

private:
    ScreenPainter painter_;
};

}  // namespace lumora
