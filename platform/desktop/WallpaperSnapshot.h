#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

// Desktops keep a picture by its file name: told the same path again, they show what they loaded
// before. Each apply therefore hands the desktop a name of its own, a hard link (a copy across file
// systems) in <prefix>/desktop, "wallpaper-<time>.<extension of the picture>". The link also keeps
// the shown picture whole when the next step deletes or rewrites the bitmap it came from. The lock
// screen's pictures are "lockscreen-<time>...": keeping one never removes the desktop's, nor the
// other way round.
enum class SnapshotUse { Desktop, LockScreen };

class WallpaperSnapshot {
public:
    // Error naming the picture when neither a link nor a copy can be made.
    explicit WallpaperSnapshot(const std::filesystem::path& picture,
                               SnapshotUse use = SnapshotUse::Desktop);
    // A picture made for the desktop alone (a spanned one), written by `write` at the new name
    // with the given extension (".bmp"). What `write` throws goes through; nothing is left then.
    WallpaperSnapshot(std::string_view extension,
                      const std::function<void(const std::filesystem::path&)>& write);
    // Without Keep(): the new name is removed again (the desktop refused it).
    ~WallpaperSnapshot();
    WallpaperSnapshot(const WallpaperSnapshot&) = delete;
    WallpaperSnapshot& operator=(const WallpaperSnapshot&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The desktop shows the new name: the earlier snapshots are removed.
    void Keep();

private:
    friend class WallpaperSnapshots;

    std::filesystem::path path_;
    SnapshotUse use_ = SnapshotUse::Desktop;
    bool kept_ = false;
};

// The snapshots of one apply that shows several pictures (one a monitor): a picture shown on two
// monitors gets one name, and keeping them removes the earlier applies' snapshots, never one of
// these.
class WallpaperSnapshots {
public:
    // The snapshot's name for the picture, made at the first call for it.
    const std::filesystem::path& Of(const std::filesystem::path& picture);
    // A picture made for the desktop alone (WallpaperSnapshot's writing constructor), known by
    // `key` among these, kept with them.
    const std::filesystem::path& Written(
        const std::string& key, std::string_view extension,
        const std::function<void(const std::filesystem::path&)>& write);
    void Keep();

private:
    std::map<std::filesystem::path, WallpaperSnapshot> snapshots_;  // by the picture shown
};

}  // namespace lumora
