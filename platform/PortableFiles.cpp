#include "platform/Files.h"

#include <system_error>

#include "platform/Error.h"
#include "platform/FileReplacement.h"
#include "platform/QuotedPath.h"

// The functions of Files.h that std::filesystem and FileReplacement make the same on every system;
// the others are in Files.cpp, one for each system.
namespace lumora {

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    FileReplacement replacement(path);
    replacement.WriteAt(0, bytes.data(), bytes.size());
    replacement.Commit(Durability::Flushed);
}

bool FileExists(const std::filesystem::path& path) noexcept {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::uintmax_t FileSizeOf(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        throw Error(ErrorKind::FileSizeUnknown, {ShownPath(path)}, error);
    }
    return size;
}

}  // namespace lumora
