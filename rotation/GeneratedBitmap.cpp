#include "rotation/GeneratedBitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/FileReplacement.h"
#include "platform/Files.h"
#include "platform/Prefix.h"
#include "platform/PrefixLock.h"
#include "platform/RandomAccessFile.h"
#include "platform/TextEncoding.h"
#include "rotation/DeletableMark.h"

namespace lumora {

namespace {

// Bytes, not characters: with the hash and ".bmp" the name stays far below the 255 bytes a file
// system allows.
constexpr std::size_t kStemBytes = 96;

// FNV-1a: small, fixed, and the same on every platform, so a name never depends on the build.
std::uint64_t PathHash(std::string_view text) {
    std::uint64_t hash = 14695981039346656037u;
    for (const char byte : text) {
        hash ^= static_cast<std::uint8_t>(byte);
        hash *= 1099511628211u;
    }
    return hash;
}

}  // namespace

std::filesystem::path GeneratedBitmapFolder() {
    return PrefixPath() / "bitmaps";
}

std::string GeneratedBitmapName(std::string_view sourcePath) {
    std::string stem = PathToUtf8(PathFromUtf8(sourcePath).stem());
    if (stem.size() > kStemBytes) {
        stem.resize(Utf8CharacterStartBefore(stem, kStemBytes + 1));
    }
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(PathHash(sourcePath)));
    return stem + "-" + hash + ".bmp";
}

bool IsGeneratedBitmap(const std::filesystem::path& path) noexcept {
    try {
        // Opened as a picture is: a FIFO in a mark's place must not hang the step.
        const RandomAccessFile file(path);
        char header[10] = {};
        if (file.ReadAt(0, header, sizeof header) != sizeof header || header[0] != 'B' ||
            header[1] != 'M') {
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
        // Held already by every caller (a step, Enable, Disable); taken again, it costs nothing
        // and lets the temporaries be swept.
        const PrefixLock held;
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
            DeleteAbandonedTemporaries(path, held);
        }
    } catch (...) {
        // Out of memory while tidying: what is left stays for the next reader.
    }
    return remaining;
}

}  // namespace lumora
