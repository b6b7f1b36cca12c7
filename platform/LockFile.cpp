#include "platform/LockFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Error.h"
#include "platform/QuotedPath.h"

// The POSIX implementation: flock, which the system drops with the last descriptor of the open
// file; O_CLOEXEC keeps programs the holder starts from holding it after it ends.
namespace lumora {

LockFile::LockFile(const std::filesystem::path& path) : path_(path) {
    // Read-only is enough to lock, and opens a lock file another user of the prefix made.
    int descriptor = -1;
    do {
        descriptor = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        const int error = errno;
        throw Error(ErrorKind::FileOpenFailed, {ShownPath(path)}, SystemError(error));
    }
    handle_ = descriptor;
}

LockFile::~LockFile() {
    if (locked_) {
        ::flock(static_cast<int>(handle_), LOCK_UN);
    }
    ::close(static_cast<int>(handle_));
}

bool LockFile::TryLock() {
    for (;;) {
        if (::flock(static_cast<int>(handle_), LOCK_EX | LOCK_NB) == 0) {
            locked_ = true;
            return true;
        }
        const int error = errno;
        if (error == EWOULDBLOCK) {
            return false;
        }
        if (error != EINTR) {
            throw Error(ErrorKind::FileOpenFailed, {ShownPath(path_)}, SystemError(error));
        }
    }
}

}  // namespace lumora
