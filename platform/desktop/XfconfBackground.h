#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/DesktopBackend.h"

namespace lumora {

// XFCE: xfdesktop watches the xfconf channel "xfce4-desktop"; every monitor and workspace it has
// a backdrop for gets "last-image" and "image-style", set through xfconf-query (run without a
// shell). A channel without any backdrop yet gets the first monitor's first workspace.
class XfconfBackground : public DesktopBackend {
public:
    std::string_view Name() const override { return "XFCE"; }
    bool ReadsPictureFile() const override { return true; }
    void Show(const std::filesystem::path& picture, WallpaperPlacement placement) override;
};

// The backdrop folders ("/backdrop/screen0/monitorHDMI-1/workspace0/") among the channel's
// property names, each once, in the order first met.
std::vector<std::string> BackdropFolders(std::string_view propertyList);

}  // namespace lumora
