#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ChildProcess.h"
#include "platform/desktop/DesktopBackend.h"

namespace lumora {

// XFCE: xfdesktop watches the xfconf channel "xfce4-desktop", where it keeps a backdrop for each
// monitor and workspace, the monitor named after its RandR output ("monitorHDMI-1"); each backdrop
// of an output shown now gets "last-image" and "image-style", set through xfconf-query (run
// without a shell), and is read back once. Each output gets the picture of the session's monitor
// its centre lies in; a monitor no output is found in (no X display) goes by its own name. An
// output without any backdrop yet gets its first workspace's. Without an X display to tell the
// outputs, every backdrop of the channel is shown (the first monitor's first workspace when there
// is none). Backdrops of monitors not connected now are left as they are.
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

// Whether the folders hold a backdrop of the monitor ("/backdrop/screen0/monitorHDMI-1/...").
bool HasMonitorBackdrop(const std::vector<std::string>& folders, std::string_view monitorName);

// Each property and its value as `xfconf-query -l -v` lists them: the name, the spaces that line
// the values up, the value.
std::map<std::string, std::string> ListedValues(std::string_view listing);

}  // namespace lumora
