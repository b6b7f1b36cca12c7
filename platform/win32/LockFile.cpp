/*
 * Holds an open handle to a lock file, created when missing, and takes an exclusive non-blocking
 * lock on its first byte through TryLock; the destructor unlocks it if held, then closes the
 * handle.
 */
#include "platform/LockFile.h"

#include <windows.h>

#include "platform/Error.h"
#include "platform/QuotedPath.h"

// The Win32 implementation: LockFileEx on the file's first byte, which Windows drops when the
// handle is closed or the process ends.
namespace lumora {
namespace {

HANDLE HandleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

LockFile::LockFile(const std::filesystem::path& path) : path_(path) {
    // Every share mode is granted, so each process can open the same file and they contend only
    // through the byte lock.
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        throw Error(ErrorKind::FileOpenFailed, {ShownPath(path)},
                    SystemError(static_cast<int>(code)));
    }
    handle_ = reinterpret_cast<std::intptr_t>(handle);
}

LockFile::~LockFile() {
    if (locked_) {
        OVERLAPPED start{};
        UnlockFileEx(HandleOf(handle_), 0, 1, 0, &start);
    }
    CloseHandle(HandleOf(handle_));
}

bool LockFile::TryLock() {
    OVERLAPPED start{};
    if (LockFileEx(HandleOf(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                   &start)) {
        locked_ = true;
        return true;
    }
    const DWORD code = GetLastError();
    // A lock held elsewhere reads as false rather than an error; any other failure throws
    // FileOpenFailed.
    if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING) {
        return false;
    }
    throw Error(ErrorKind::FileOpenFailed, {ShownPath(path_)}, SystemError(static_cast<int>(code)));
}

}  // namespace lumora
