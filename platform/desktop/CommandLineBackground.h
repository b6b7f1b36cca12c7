#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/DesktopBackend.h"

namespace lumora {

// Desktops that offer only a command for their wallpaper: LXQt (pcmanfm-qt) and sway (swaymsg).
// The command runs without a shell, its arguments passed as a list.
class CommandLineBackground : public DesktopBackend {
public:
    enum class Desktop { Lxqt, Sway };
    explicit CommandLineBackground(Desktop desktop) : desktop_(desktop) {}

    std::string_view Name() const override;
    bool ReadsPictureFile() const override { return true; }
    void Show(const std::filesystem::path& picture, WallpaperPlacement placement) override;

    // The command line Show() runs.
    std::vector<std::string> Command(const std::filesystem::path& picture,
                                     WallpaperPlacement placement) const;

private:
    Desktop desktop_;
};

}  // namespace lumora
