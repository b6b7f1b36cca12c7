/*
 * Gives each shown picture a fresh file name in the prefix's desktop folder, as a hard link, a
 * copy, or a file written by a callback. A snapshot deletes its file on destruction unless kept.
 * Keeping deletes every other file of the same use in that folder. WallpaperSnapshots holds one
 * apply's snapshots in a map keyed by source picture and keeps them in one pass, so they spare
 * each other.
 */
#include "platform/desktop/WallpaperSnapshot.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <system_error>

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Prefix.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

std::string_view NamePrefix(SnapshotUse use) {
    return use == SnapshotUse::LockScreen ? "lockscreen-" : "wallpaper-";
}

fs::path SnapshotFolder() {
    return PrefixPath() / "desktop";
}

// A name in the folder that nothing holds yet.
fs::path FreshSnapshotPath(SnapshotUse use, std::string_view extension) {
    const fs::path folder = SnapshotFolder();
    std::error_code error;
    fs::create_directories(folder, error);
    // Nanoseconds since the epoch form the stem. The counted suffix only matters for two snapshots
    // in the same tick, e.g. wallpaper-123.png and then wallpaper-123-1.png.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::string stem =
        std::string(NamePrefix(use)) +
        std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    for (int attempt = 0;; ++attempt) {
        fs::path path = folder / (stem + (attempt == 0 ? "" : "-" + std::to_string(attempt)) +
                                  std::string(extension));
        if (!fs::exists(path, error)) {
            return path;
        }
    }
}

// Removes every snapshot of the use in the folder but the ones named.
void RemoveSnapshotsBut(SnapshotUse use, const std::vector<fs::path>& kept) {
    // The folder to scan comes from kept.front(), so with nothing named nothing is removed.
    if (kept.empty()) {
        return;
    }
    std::vector<fs::path> earlier;
    std::error_code error;
    // A scan error just ends the loop. Matches are gathered first so the folder is not changed
    // while it is being iterated.
    for (fs::directory_iterator entry(kept.front().parent_path(), error), end;
         !error && entry != end; entry.increment(error)) {
        if (std::find(kept.begin(), kept.end(), entry->path()) == kept.end() &&
            entry->path().filename().string().starts_with(NamePrefix(use))) {
            earlier.push_back(entry->path());
        }
    }
    for (const auto& path : earlier) {
        DeleteFileQuietly(path);
    }
}

}  // namespace

WallpaperSnapshot::WallpaperSnapshot(const fs::path& picture, SnapshotUse use)
    : path_(FreshSnapshotPath(use, picture.extension().string())), use_(use) {
    std::error_code error;
    // A hard link costs no space. It fails across file systems, and there the copy takes over.
    fs::create_hard_link(picture, path_, error);
    if (error) {
        error.clear();
        fs::copy_file(picture, path_, error);
    }
    if (error) {
        DeleteFileQuietly(path_);
        throw Error(ErrorKind::WallpaperCopyFailed, {PathToUtf8(picture), PathToUtf8(path_)},
                    error);
    }
}

WallpaperSnapshot::WallpaperSnapshot(std::string_view extension,
                                     const std::function<void(const fs::path&)>& write)
    : path_(FreshSnapshotPath(SnapshotUse::Desktop, extension)) {
    try {
        write(path_);
    } catch (...) {
        DeleteFileQuietly(path_);
        throw;
    }
}

WallpaperSnapshot::~WallpaperSnapshot() {
    if (!kept_) {
        DeleteFileQuietly(path_);
    }
}

void WallpaperSnapshot::Keep() {
    kept_ = true;
    RemoveSnapshotsBut(use_, {path_});
}

const fs::path& WallpaperSnapshots::Of(const fs::path& picture) {
    // try_emplace constructs the snapshot in place only on the first call for a picture. Map nodes
    // never move, so the returned reference stays valid as long as this object.
    return snapshots_.try_emplace(picture, picture).first->second.Path();
}

const fs::path& WallpaperSnapshots::Written(const std::string& key, std::string_view extension,
                                            const std::function<void(const fs::path&)>& write) {
    return snapshots_.try_emplace(fs::path(key), extension, write).first->second.Path();
}

void WallpaperSnapshots::Keep() {
    std::vector<fs::path> kept;
    for (auto& [picture, snapshot] : snapshots_) {
        // Marking each one kept stops its destructor deleting it. The single RemoveSnapshotsBut
        // then spares all of them, where separate Keep calls would delete each other's files.
        snapshot.kept_ = true;
        kept.push_back(snapshot.Path());
    }
    RemoveSnapshotsBut(SnapshotUse::Desktop, kept);
}

}  // namespace lumora
