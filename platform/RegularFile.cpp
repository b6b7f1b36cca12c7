#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Error.h"
#include "platform/QuotedPath.h"

namespace lumora {

int OpenRegularFile(const std::filesystem::path& path) {
    // O_NONBLOCK makes the open of a FIFO return at once; the flag is cleared again once the file
    // is known to be regular, where it changes nothing but must not linger.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        if (error == ENXIO) {  // a FIFO's open without a writer, or a socket
            throw Error(ErrorKind::FileNotRegular, {ShownPath(path)});
        }
        throw Error(ErrorKind::FileOpenFailed, {ShownPath(path)}, SystemError(error));
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        const int error = errno;
        ::close(descriptor);
        throw Error(ErrorKind::FileOpenFailed, {ShownPath(path)}, SystemError(error));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw Error(ErrorKind::FileNotRegular, {ShownPath(path)});
    }
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(descriptor);
        throw Error(ErrorKind::FileOpenFailed, {ShownPath(path)}, SystemError(error));
    }
    return descriptor;
}

}  // namespace lumora
