#pragma once

#include <cstddef>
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
// monitors each monitor's rectangle of the root shows the picture placed for it, on black. Pictures
// are painted straight into memory shared with the server (MIT-SHM) where it offers that.
class X11RootBackground : public DesktopBackend {
public:
    explicit X11RootBackground(ScreenPainter painter);

    std::string_view Name() const override { return "X11 без рабочего стола"; }
    bool ReadsPictureFile() const override { return false; }
    void Show(const std::filesystem::path& picture, WallpaperPlacement placement) override;
    void ShowOnMonitors(const std::vector<MonitorPicture>& monitors) override;

    // A picture painted for a size, in place.
    struct RootPainting {
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::function<void(const ScreenArea& area)> paint;
    };
    // Where a painting shows: its top-left corner on the root window.
    struct RootPlace {
        std::size_t painting = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
    };
    // What the root shows, on black: each painting at each of its places, in order.
    struct RootLayout {
        std::vector<RootPainting> paintings;
        std::vector<RootPlace> places;
    };

private:
    // The layout for the screen's width and height.
    using Planner = std::function<RootLayout(std::int32_t, std::int32_t)>;
    void PaintRoot(const Planner& plan);

    ScreenPainter painter_;
};

}  // namespace lumora
