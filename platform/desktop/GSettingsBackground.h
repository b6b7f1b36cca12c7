#pragma once

#include <filesystem>
#include <string>
#include <string_view>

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
    std::string_view optionsKey;  // "picture-options": "centered", "wallpaper", "stretched"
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
// session bus; without a bus nothing would be saved, so that is reported instead.
class GSettingsBackground : public DesktopBackend {
public:
    explicit GSettingsBackground(const GSettingsBackgroundSchema& schema) : schema_(schema) {}

    std::string_view Name() const override { return schema_.desktopName; }
    bool ReadsPictureFile() const override { return true; }
    void Show(const std::filesystem::path& picture, WallpaperPlacement placement) override;

private:
    GSettingsBackgroundSchema schema_;
};

}  // namespace lumora
