/*
 * Reads, converts and opens files for the POSIX build, where a path is its native byte string and
 * is checked as UTF-8 only when turned back into text. ReadWholeFile holds the limit twice: once
 * against the size fstat reports before any read, then against the running total as chunks of up
 * to 64 KiB arrive. Every failure throws Error with the shown path and, for a failed system call,
 * the errno captured first.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/Error.h"
#include "platform/OwnedDescriptor.h"
#include "platform/QuotedPath.h"
#include "platform/RegularFile.h"
#include "platform/TextEncoding.h"

// The POSIX implementation: names on disk are bytes, taken to be UTF-8.
namespace lumora {
namespace {

[[noreturn]] void FailTooLarge(const std::filesystem::path& path, std::uint64_t size,
                               std::uint64_t byteLimit) {
    throw Error(ErrorKind::FileTooLarge,
                {ShownPath(path), std::to_string(size), std::to_string(byteLimit)});
}

}  // namespace

// The bytes go into the path unchanged; nothing is checked on the way in.
std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::string(utf8));
}

std::string PathToUtf8(const std::filesystem::path& path) {
    const std::string& bytes = path.native();
    // A name holding, say, a lone 0xE9 byte is refused here rather than passed on as text.
    if (!IsValidUtf8(bytes)) {
        throw Error(ErrorKind::FileNameNotUtf8, {ShownPath(path)});
    }
    return bytes;
}

std::string ReadWholeFile(const std::filesystem::path& path, std::uint64_t byteLimit) {
    const OwnedDescriptor file(OpenRegularFile(path));
    struct stat status {};
    // When fstat fails there is no early check and the loop alone holds the limit; when it works,
    // a 10 MB file under a 1 MB limit is refused before a byte is read.
    if (::fstat(file.Get(), &status) == 0 &&
        static_cast<std::uint64_t>(status.st_size) > byteLimit) {
        FailTooLarge(path, static_cast<std::uint64_t>(status.st_size), byteLimit);
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
        if (count < 0) {
            // An interrupted read is simply repeated.
            if (errno == EINTR) {
                continue;
            }
            // errno is saved before building the Error, whose construction may change it.
            const int error = errno;
            throw Error(ErrorKind::FileReadFailed, {ShownPath(path)}, SystemError(error));
        }
        if (count == 0) {
            return bytes;
        }
        // A file that grows while it is read is held to the limit all the same.
        const std::uint64_t size = bytes.size() + static_cast<std::uint64_t>(count);
        if (size > byteLimit) {
            FailTooLarge(path, size, byteLimit);
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

void DeleteFileQuietly(const std::filesystem::path& path) noexcept {
    std::error_code error;
    // Only files: an (empty) folder at the path is not ours to remove.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, error))) {
        std::filesystem::remove(path, error);
    }
}

std::FILE* OpenFileForStdioReading(const std::filesystem::path& path) {
    const int descriptor = OpenRegularFile(path);
    std::FILE* file = ::fdopen(descriptor, "rb");
    // On failure nothing owns the descriptor yet, so it is closed here; on success the FILE owns
    // it and fclose closes it.
    if (file == nullptr) {
        const int error = errno;
        ::close(descriptor);
        throw Error(ErrorKind::FileOpenFailed, {ShownPath(path)}, SystemError(error));
    }
    return file;
}

}  // namespace lumora
