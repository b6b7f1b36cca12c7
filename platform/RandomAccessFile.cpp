/*
 * Reads a regular file at any offset with pread on a descriptor from OpenRegularFile, which
 * refuses anything but a regular file; fstat records the size once, at opening.
 */
#include "platform/RandomAccessFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/Error.h"
#include "platform/QuotedPath.h"
#include "platform/RegularFile.h"
#include "platform/TextEncoding.h"

// The POSIX implementation.
namespace lumora {
RandomAccessFile::RandomAccessFile(const std::filesystem::path& path) : path_(path) {
    descriptor_ = OpenRegularFile(path);
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) {
        // errno is saved before close, which may overwrite it.
        const int error = errno;
        ::close(descriptor_);
        throw Error(ErrorKind::FileOpenFailed, {ShownPath(path)}, SystemError(error));
    }
    size_ = static_cast<std::uint64_t>(status.st_size);
}

RandomAccessFile::~RandomAccessFile() {
    ::close(descriptor_);
}

std::size_t RandomAccessFile::ReadAt(std::uint64_t offset, void* data, std::size_t size) const {
    auto* bytes = static_cast<std::uint8_t*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count =
            ::pread(descriptor_, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            throw Error(ErrorKind::FileReadFailed, {ShownPath(path_)}, SystemError(error));
        }
        if (count == 0) {
            break;  // the end of the file
        }
        done += static_cast<std::size_t>(count);
    }
    return done;
}

}  // namespace lumora
