#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/DesktopBackend.h"

namespace lumora {

// Desktops that offer only a command for their wallpaper: sway (swaymsg), which sets each
// output's own background. The command runs without a shell, its arguments passed as a list.
class CommandLineBackground : public DesktopBackend {
public:
    enum class Desktop { Sway };
    explicit CommandLineBackground(Desktop desktop) : desktop_(desktop) {}

    std::string_view Name() const override;
    bool ReadsPictureFile() const override { return true; }
    void Show(const std::filesystem::path& picture, WallpaperPlacement placement) override;
    void ShowOnMonitors(const std::vector<MonitorPicture>& monitors) override;

    // The command line Show() runs; with an output's name, the one that sets that output alone
    // ("*": every output).
    std::vector<std::string> Command(const std::filesystem::path& picture,
                                     WallpaperPlacement placement,
                                     std::string_view output = "*") const;

private:
    void Run(const std::vector<std::string>& command) const;

    Desktop desktop_;
};

}  // namespace lumora
