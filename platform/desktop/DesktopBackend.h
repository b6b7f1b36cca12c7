#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/DesktopValues.h"
#include "platform/ScreenImage.h"
#include "platform/desktop/Monitor.h"

namespace lumora {

class Error;

// Decodes the picture file and places it on a screen of the area's size, setting every pixel of
// the area. Error naming the file when it cannot be read; the area is then left half painted.
using ScreenPainter = std::function<void(const std::filesystem::path& picture,
                                         WallpaperPlacement placement, const ScreenArea& area)>;

// One monitor of the session and the picture it is to show, placed as it says.
struct MonitorPicture {
    Monitor monitor;
    std::filesystem::path picture;
    WallpaperPlacement placement = WallpaperPlacement::Centred;
};

// What the bridge needs from the layers above it, which it cannot include: imaging paints and
// writes pictures, the rotation knows which picture it gave which monitor and which bitmap it
// composed for which monitor size.
struct WallpaperServices {
    ScreenPainter paint;
    // What each of the monitors (two or more) is to show, in their order, for the wallpaper the
    // desktop values name and place. Error naming what could not be read.
    std::function<std::vector<MonitorPicture>(const std::filesystem::path& wallpaper,
                                              WallpaperPlacement placement,
                                              const std::vector<Monitor>& monitors)>
        picturesForMonitors;
    // Writes the image as a bitmap; Error naming the file when it cannot.
    std::function<void(const std::filesystem::path& path, const ScreenImage& image)> writeBitmap;
    // The lock screen is to show the wallpaper too (the primary monitor's picture).
    bool lockScreen = false;
};

// What waiting for a desktop's service came to.
enum class ServiceWait {
    Running,      // it answers, or came meanwhile
    TimedOut,     // it did not come within the time given
    Unreachable,  // nothing to ask (no session bus): nothing to wait for
};

// One desktop's own way of showing a wallpaper.
class DesktopBackend {
public:
    virtual ~DesktopBackend() = default;

    // The desktop's name in messages ("GNOME", "XFCE", "X11 без рабочего стола").
    virtual std::string_view Name() const = 0;
    // Whether the desktop opens the file itself, and so may keep a picture by its file name.
    virtual bool ReadsPictureFile() const = 0;
    // The desktop's service a show needs, which at a logon may come up after the show started:
    // the name it owns on the session bus ("org.xfce.Xfconf"), or sway's IPC socket; empty for a
    // desktop that needs none.
    virtual std::string_view ServiceName() const { return {}; }
    // Waits, at most `bound`, until that service answers: by default, until its name has an owner
    // on the session bus.
    virtual ServiceWait AwaitService(std::chrono::milliseconds bound) const;
    // Whether Show makes a picture of its own from the picture in this placement (Plasma 6 tiles
    // it itself), which is what it hands the desktop: the picture itself then needs no snapshot.
    virtual bool ComposesPicture(WallpaperPlacement /*placement*/) const { return false; }
    // Whether a show's failure says the desktop's service runs but cannot show yet (it is still
    // starting): the show is then made again, within the same wait as for the service.
    virtual bool StillStarting(const Error& /*failure*/) const { return false; }
    // Shows the picture; Error naming the desktop and the reason when the desktop refuses.
    virtual void Show(const std::filesystem::path& picture, WallpaperPlacement placement) = 0;
    // Whether it can show a picture on each monitor of its own; a desktop that cannot (LXQt) is
    // shown the one picture whatever the monitors.
    virtual bool ShowsEachMonitor() const { return true; }
    // Shows each monitor (two or more, left to right) its picture, placed in that monitor as its
    // placement says. Desktops that open the files themselves get the pictures as they are and
    // hand the desktop names of their own (WallpaperSnapshots). Errors as Show's.
    virtual void ShowOnMonitors(const std::vector<MonitorPicture>& monitors) = 0;
};

}  // namespace lumora
