#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ChildProcess.h"
#include "platform/desktop/DesktopBackend.h"

namespace lumora {

// XFCE: xfdesktop watches the xfconf channel "xfce4-desktop"; every monitor and workspace it has
// a backdrop for gets "last-image" and "image-style", set through xfconf-query (run without a
// shell). A channel without any backdrop yet gets the first monitor's first workspace. With
// several monitors each gets its own picture in its own backdrops, "monitor<its name>" as
// xfdesktop names them (its first workspace when it has none yet); backdrops of monitors the
// session does not have are left as they are.
class XfconfBackground : public DesktopBackend {
public:
    std::string_view Name() const override { return "XFCE"; }
    bool ReadsPictureFile() const override { return true; }
    std::string_view ServiceName() const override { return "org.xfce.Xfconf"; }
    void Show(const std::filesystem::path& picture, WallpaperPlacement placement) override;
    void ShowOnMonitors(const std::vector<MonitorPicture>& monitors) override;
};

// xfconf-query on the desktop's channel (xfce4-desktop) with `arguments`. Error XfconfFailed with
// the program's reason when it fails.
ProcessOutcome RunXfconfQuery(std::vector<std::string> arguments);

// The backdrop folders ("/backdrop/screen0/monitorHDMI-1/workspace0/") among the channel's
// property names, each once, in the order first met.
std::vector<std::string> BackdropFolders(std::string_view propertyList);

// The backdrop folders of one monitor among those ("/backdrop/screen0/monitorHDMI-1/" and below);
// its first workspace's folder when there is none.
std::vector<std::string> MonitorBackdropFolders(const std::vector<std::string>& folders,
                                                std::string_view monitorName);

}  // namespace lumora
