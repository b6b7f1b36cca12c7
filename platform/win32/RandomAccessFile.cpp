/*
 * Opens an existing regular disk file for reading, records its size once at open, and reads from
 * any offset through ReadAt without relying on a shared file position. A folder or a handle that
 * is not a disk file fails as FileNotRegular, other open failures as FileOpenFailed.
 */
#include "platform/RandomAccessFile.h"

#include <io.h>
#include <windows.h>

#include <string>

#include "platform/Error.h"
#include "platform/QuotedPath.h"
#include "platform/win32/WideText.h"

// The Win32 implementation: the file is a Win32 handle kept as a C runtime descriptor.
namespace lumora {
namespace {

HANDLE HandleOf(int descriptor) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

[[noreturn]] void FailOpening(const std::filesystem::path& path, DWORD code) {
    throw Error(ErrorKind::FileOpenFailed, {ShownPath(path)}, SystemError(static_cast<int>(code)));
}

[[noreturn]] void FailNotRegular(const std::filesystem::path& path) {
    throw Error(ErrorKind::FileNotRegular, {ShownPath(path)});
}

}  // namespace

RandomAccessFile::RandomAccessFile(const std::filesystem::path& path) : path_(path) {
    // A folder cannot be opened as a file at all; say what it is rather than "access denied".
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        FailNotRegular(path);
    }
    const HANDLE handle =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        FailOpening(path, GetLastError());
    }
    LARGE_INTEGER size{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &size)) {
        // The error code is taken before GetFileType is called again; that second call tells
        // whether the type check or the size query failed.
        const DWORD code = GetLastError();
        const bool disk = GetFileType(handle) == FILE_TYPE_DISK;
        CloseHandle(handle);
        if (!disk) {
            FailNotRegular(path);
        }
        FailOpening(path, code);
    }
    // From here the descriptor owns the handle, and the destructor's _close releases both.
    descriptor_ = _open_osfhandle(reinterpret_cast<intptr_t>(handle), 0);
    if (descriptor_ < 0) {
        CloseHandle(handle);
        FailOpening(path, ERROR_TOO_MANY_OPEN_FILES);
    }
    // Fixed at open: the file growing or shrinking afterwards does not change it.
    size_ = static_cast<std::uint64_t>(size.QuadPart);
}

RandomAccessFile::~RandomAccessFile() {
    _close(descriptor_);
}

// Returns the bytes read, fewer than size only when the end of the file is reached; reads go in
// chunks of at most 0x40000000 bytes, each positioned through OVERLAPPED on a synchronous handle.
std::size_t RandomAccessFile::ReadAt(std::uint64_t offset, void* data, std::size_t size) const {
    auto* bytes = static_cast<std::uint8_t*>(data);
    std::size_t done = 0;
    while (done < size) {
        const std::size_t left = size - done;
        const DWORD chunk = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left);
        const std::uint64_t at = offset + done;
        OVERLAPPED position{};
        position.Offset = static_cast<DWORD>(at & 0xffffffffu);
        position.OffsetHigh = static_cast<DWORD>(at >> 32);
        DWORD count = 0;
        if (!ReadFile(HandleOf(descriptor_), bytes + done, chunk, &count, &position)) {
            const DWORD code = GetLastError();
            // A read at or past the end can report ERROR_HANDLE_EOF instead of a zero count; both
            // end the loop with what was read so far.
            if (code == ERROR_HANDLE_EOF) {
                break;
            }
            throw Error(ErrorKind::FileReadFailed, {ShownPath(path_)},
                        SystemError(static_cast<int>(code)));
        }
        if (count == 0) {
            break;  // the end of the file
        }
        done += count;
    }
    return done;
}

}  // namespace lumora
