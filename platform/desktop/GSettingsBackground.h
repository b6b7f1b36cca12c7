#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/desktop/DesktopBackend.h"

namespace lumora {

// Where a GSettings desktop keeps its wallpaper.
struct GSettingsBackgroundSchema {
    std::string_view desktopName;  // for messages: "GNOME", "Cinnamon", "MATE"
    std::string_view schemaId;     // "org.gnome.desktop.background"
    // Keys that take the picture as a file:// URI ("picture-uri", "picture-uri-dark" where the
    // schema has it) or as a plain path ("picture-filename").
    std::string_view uriKey;
    std::string_view darkUriKey;
    std::string_view pathKey;
    std::string_view
        optionsKey;  // "picture-options": "centered", "wallpaper", "stretched", "spanned"
};

inline constexpr GSettingsBackgroundSchema kGnomeBackground{
    "GNOME",          "org.gnome.desktop.background", "picture-uri", "picture-uri-dark", "",
    "picture-options"};
inline constexpr GSettingsBackgroundSchema kCinnamonBackground{
    "Cinnamon", "org.cinnamon.desktop.background", "picture-uri", "", "", "picture-options"};
inline constexpr GSettingsBackgroundSchema kMateBackground{
    "MATE", "org.mate.background", "", "", "picture-filename", "picture-options"};

// GNOME, its relatives (Ubuntu, Budgie, Unity), Cinnamon and MATE: the desktop watches its
// GSettings keys and shows what they name. Through dconf the keys are saved by a service on the
// session bus; without a bus nothing would be saved, so that is reported instead. The desktop
// shows one picture for all monitors: with several, it is shown one picture of the whole layout,
// composed here from each monitor's placement and written into the snapshot folder, "spanned".
class GSettingsBackground : public DesktopBackend {
public:
    explicit GSettingsBackground(const GSettingsBackgroundSchema& schema,
                                 WallpaperServices services = {})
        : schema_(schema), services_(std::move(services)) {}

    std::string_view Name() const override { return schema_.desktopName; }
    bool ReadsPictureFile() const override { return true; }
    std::string_view ServiceName() const override { return "ca.desrt.dconf"; }
    void Show(const std::filesystem::path& picture, WallpaperPlacement placement) override;
    void ShowOnMonitors(const std::vector<MonitorPicture>& monitors) override;

private:
    void SetKeys(const std::filesystem::path& picture, std::string_view options);

    GSettingsBackgroundSchema schema_;
    WallpaperServices services_;
};

}  // namespace lumora
