#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/DesktopDetection.h"

namespace lumora {

// The socket of the hyprpaper serving this Hyprland session (HYPRLAND_INSTANCE_SIGNATURE), in
// XDG_RUNTIME_DIR/hypr or, for older Hyprland, /tmp/hypr; nothing when none is there.
std::optional<std::filesystem::path> HyprpaperSocket(
    const EnvironmentLookup& environment = ProcessEnvironment);

// Hyprland with its own wallpaper program, hyprpaper, running: hyprpaper is told over its socket
// which picture each output shows ("preload", "wallpaper <output>,<file>", then "unload unused").
// It fills an output with a picture in its own ways only, so each output is handed a bitmap
// composed for its size, in its placement, under a name of its own.
class HyprpaperBackground : public DesktopBackend {
public:
    HyprpaperBackground(std::filesystem::path socket, WallpaperServices services,
                        const EnvironmentLookup& environment = ProcessEnvironment)
        : socket_(std::move(socket)), services_(std::move(services)), environment_(environment) {}

    std::string_view Name() const override { return "Hyprland"; }
    bool ReadsPictureFile() const override { return true; }
    bool ComposesPicture(WallpaperPlacement /*placement*/) const override { return true; }
    void Show(const std::filesystem::path& picture, WallpaperPlacement placement) override;
    void ShowOnMonitors(const std::vector<MonitorPicture>& monitors) override;

private:
    // Sends one command and checks hyprpaper's answer. Error HyprpaperRefused or
    // HyprpaperUnreachable.
    void Send(const std::string& command) const;

    std::filesystem::path socket_;
    WallpaperServices services_;
    EnvironmentLookup environment_;
};

}  // namespace lumora
