#include "platform/Files.h"

#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/Error.h"
#include "platform/QuotedPath.h"
#include "platform/win32/WideText.h"

// The Win32 implementation: names on disk are UTF-16 and every call takes them wide, so that
// Cyrillic and other non-ASCII paths work whatever the ANSI code page.
namespace lumora {
namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

[[noreturn]] void FailOpening(const std::filesystem::path& path, unsigned long code) {
    throw Error(ErrorKind::FileOpenFailed, {ShownPath(path)}, SystemError(static_cast<int>(code)));
}

// A folder cannot be opened as a file at all; say what it is rather than "access denied".
void FailIfFolder(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        throw Error(ErrorKind::FileNotRegular, {ShownPath(path)});
    }
}

[[noreturn]] void FailTooLarge(const std::filesystem::path& path, std::uint64_t size,
                               std::uint64_t byteLimit) {
    throw Error(ErrorKind::FileTooLarge,
                {ShownPath(path), std::to_string(size), std::to_string(byteLimit)});
}

}  // namespace

std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(WideFromUtf8(utf8));
}

std::string PathToUtf8(const std::filesystem::path& path) {
    std::string utf8;
    if (!Utf8FromWide(path.native(), utf8)) {
        throw Error(ErrorKind::FileNameNotUtf16, {ShownPath(path)});
    }
    return utf8;
}

std::string ReadWholeFile(const std::filesystem::path& path, std::uint64_t byteLimit) {
    FailIfFolder(path);
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        file.release();
        FailOpening(path, GetLastError());
    }
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        throw Error(ErrorKind::FileNotRegular, {ShownPath(path)});
    }
    if (LARGE_INTEGER size{};
        GetFileSizeEx(file.get(), &size) && static_cast<std::uint64_t>(size.QuadPart) > byteLimit) {
        FailTooLarge(path, static_cast<std::uint64_t>(size.QuadPart), byteLimit);
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        DWORD count = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &count, nullptr)) {
            const DWORD code = GetLastError();
            throw Error(ErrorKind::FileReadFailed, {ShownPath(path)},
                        SystemError(static_cast<int>(code)));
        }
        if (count == 0) {
            return bytes;
        }
        // A file that grows while it is read is held to the limit all the same.
        if (bytes.size() + count > byteLimit) {
            FailTooLarge(path, bytes.size() + count, byteLimit);
        }
        bytes.append(buffer, count);
    }
}

void DeleteFileQuietly(const std::filesystem::path& path) noexcept {
    // DeleteFileW removes only files: an (empty) folder at the path is not ours to remove.
    DeleteFileW(path.c_str());
}

std::FILE* OpenFileForStdioReading(const std::filesystem::path& path) {
    FailIfFolder(path);
    std::FILE* file = _wfopen(path.c_str(), L"rb");
    if (file == nullptr) {
        FailOpening(path, GetLastError());
    }
    return file;
}

}  // namespace lumora
