#pragma once

#include <string_view>

namespace lumora {

// Asks the desktop to show the wallpaper now that "Wallpaper", "TileWallpaper" and
// "WallpaperStyle" are written, instead of at the next logon. Where the platform offers no such
// request, nothing happens; a desktop that does not answer is not an error (the values are
// written and show at the next logon). Never throws.
void ShowWallpaperNow(std::string_view wallpaperPath) noexcept;

}  // namespace lumora
