#include "platform/desktop/WallpaperSnapshot.h"

#include <chrono>
#include <string>
#include <system_error>
#include <vector>

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Prefix.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

fs::path SnapshotFolder() {
    return PrefixPath() / "desktop";
}

}  // namespace

WallpaperSnapshot::WallpaperSnapshot(const fs::path& picture) {
    const fs::path folder = SnapshotFolder();
    std::error_code error;
    fs::create_directories(folder, error);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::string stem =
        "wallpaper-" +
        std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    const std::string extension = picture.extension().string();
    for (int attempt = 0;; ++attempt) {
        path_ = folder / (stem + (attempt == 0 ? "" : "-" + std::to_string(attempt)) + extension);
        if (!fs::exists(path_, error)) {
            break;
        }
    }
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

WallpaperSnapshot::~WallpaperSnapshot() {
    if (!kept_) {
        DeleteFileQuietly(path_);
    }
}

void WallpaperSnapshot::Keep() {
    kept_ = true;
    std::vector<fs::path> earlier;
    std::error_code error;
    for (fs::directory_iterator entry(path_.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path() != path_ && entry->path().filename().string().starts_with("wallpaper-")) {
            earlier.push_back(entry->path());
        }
    }
    for (const auto& path : earlier) {
        DeleteFileQuietly(path);
    }
}

}  // namespace lumora
