#pragma once

#include <filesystem>

namespace lumora {

// Desktops keep a picture by its file name: told the same path again, they show what they loaded
// before. Each apply therefore hands the desktop a name of its own, a hard link (a copy across file
// systems) in <prefix>/desktop, "wallpaper-<time>.<extension of the picture>". The link also keeps
// the shown picture whole when the next step deletes or rewrites the bitmap it came from.
class WallpaperSnapshot {
public:
    // Error naming the picture when neither a link nor a copy can be made.
    explicit WallpaperSnapshot(const std::filesystem::path& picture);
    // Without Keep(): the new name is removed again (the desktop refused it).
    ~WallpaperSnapshot();
    WallpaperSnapshot(const WallpaperSnapshot&) = delete;
    WallpaperSnapshot& operator=(const WallpaperSnapshot&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The desktop shows the new name: the earlier snapshots are removed.
    void Keep();

private:
    std::filesystem::path path_;
    bool kept_ = false;
};

}  // namespace lumora
