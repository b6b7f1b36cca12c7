#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/DesktopDetection.h"

namespace lumora {

// Desktops that offer only a command for their wallpaper: sway (swaymsg), which sets each
// output's own background. The command runs without a shell, its arguments passed as a list.
class CommandLineBackground : public DesktopBackend {
public:
    // sway's IPC socket from SWAYSOCK.
    explicit CommandLineBackground(const EnvironmentLookup& environment = ProcessEnvironment);

    std::string_view Name() const override;
    bool ReadsPictureFile() const override { return true; }
    // SWAYSOCK, where sway answers once it has started; empty when it is not set (swaymsg then
    // asks sway for its socket itself, and nothing is waited for).
    std::string_view ServiceName() const override { return socket_; }
    // Until sway answers a get_version on the socket.
    ServiceWait AwaitService(std::chrono::milliseconds bound) const override;
    void Show(const std::filesystem::path& picture, WallpaperPlacement placement) override;
    void ShowOnMonitors(const std::vector<MonitorPicture>& monitors) override;

    // The command line Show() runs; with an output's name, the one that sets that output alone
    // ("*": every output).
    std::vector<std::string> Command(const std::filesystem::path& picture,
                                     WallpaperPlacement placement,
                                     std::string_view output = "*") const;

private:
    void Run(const std::vector<std::string>& command) const;

    std::string socket_;
};

}  // namespace lumora
