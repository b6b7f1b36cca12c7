#include "common/GeneratedBitmap.h"

#include <algorithm>
#include <fstream>

#include "common/DeletableMark.h"
#include "platform/FileReplacement.h"
#include "platform/Files.h"

namespace lumora {

bool IsGeneratedBitmap(const std::filesystem::path& path) noexcept {
    try {
        std::ifstream file(path, std::ios::binary);
        char header[10] = {};
        if (!file.read(header, sizeof header) || header[0] != 'B' || header[1] != 'M') {
            return false;
        }
        return std::equal(
            kGeneratedBitmapTag.begin(), kGeneratedBitmapTag.end(), &header[6],
            [](std::uint8_t tag, char byte) { return tag == static_cast<std::uint8_t>(byte); });
    } catch (...) {
        return false;  // a name the file system cannot take holds nothing of ours
    }
}

std::vector<std::string> RemovePendingBitmaps(const std::vector<std::string>& pending) noexcept {
    std::vector<std::string> remaining;
    try {
        for (const std::string& name : pending) {
            if (!IsDeletableMark(name)) {
                continue;
            }
            const std::filesystem::path path = PathFromUtf8(name);
            // Never announced a name that was taken, yet the user may have put a file there since
            // an interruption: only our own tag lets it go.
            if (IsGeneratedBitmap(path)) {
                DeleteFileQuietly(path);
                if (IsGeneratedBitmap(path)) {
                    remaining.push_back(name);
                }
            }
            DeleteAbandonedTemporaries(path);
        }
    } catch (...) {
        // Out of memory while tidying: what is left stays for the next reader.
    }
    return remaining;
}

}  // namespace lumora
