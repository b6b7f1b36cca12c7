#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/DesktopBackend.h"

namespace lumora {

// Desktops that offer only a command for their wallpaper: LXQt (pcmanfm-qt) and sway (swaymsg).
// The command runs without a shell, its arguments passed as a list. sway sets each output's own
// background; pcmanfm-qt has one picture for all of LXQt's screens, and is given that one.
class CommandLineBackground : public DesktopBackend {
public:
    enum class Desktop { Lxqt, Sway };
    explicit CommandLineBackground(Desktop desktop) : desktop_(desktop) {}

    std::string_view Name() const override;
    bool ReadsPictureFile() const override { return true; }
    void Show(const std::filesystem::path& picture, WallpaperPlacement placement) override;
    bool ShowsEachMonitor() const override { return desktop_ == Desktop::Sway; }
    void ShowOnMonitors(const std::vector<MonitorPicture>& monitors) override;

    // The command line Show() runs; for sway with an output's name, the one that sets that
    // output alone ("*": every output).
    std::vector<std::string> Command(const std::filesystem::path& picture,
                                     WallpaperPlacement placement,
                                     std::string_view output = "*") const;

private:
    void Run(const std::vector<std::string>& command) const;

    Desktop desktop_;
};

}  // namespace lumora
