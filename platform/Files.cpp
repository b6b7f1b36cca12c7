#include "platform/Files.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "platform/Error.h"
#include "platform/QuotedPath.h"
#include "platform/TextEncoding.h"

// The POSIX implementation: names on disk are bytes, taken to be UTF-8.
namespace lumora {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::string(utf8));
}

std::string PathToUtf8(const std::filesystem::path& path) {
    const std::string& bytes = path.native();
    if (!IsValidUtf8(bytes)) {
        throw Error(ErrorKind::FileNameNotUtf8, {ShownPath(path)});
    }
    return bytes;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        const int error = errno;
        throw Error(ErrorKind::FileOpenFailed, {ShownPath(path)}, SystemError(error));
    }
    std::string bytes;
    char buffer[65536];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        bytes.append(buffer, count);
    }
    if (std::ferror(file.get())) {
        const int error = errno;
        throw Error(ErrorKind::FileReadFailed, {ShownPath(path)}, SystemError(error));
    }
    return bytes;
}

void DeleteFileQuietly(const std::filesystem::path& path) noexcept {
    std::error_code error;
    // Only files: an (empty) folder at the path is not ours to remove.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, error))) {
        std::filesystem::remove(path, error);
    }
}

std::FILE* OpenFileForStdioReading(const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        const int error = errno;
        throw Error(ErrorKind::FileOpenFailed, {ShownPath(path)}, SystemError(error));
    }
    return file;
}

}  // namespace lumora
