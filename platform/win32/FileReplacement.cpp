/*
 * Writes a file's new contents into a hidden temporary beside the target and, on Commit, moves it
 * over the target, so the target is replaced only once the new contents are complete. The
 * constructor creates the temporary, Resize and WriteAt fill it at given offsets, and Commit
 * closes it, unhides it and renames it into place; without a successful Commit the destructor
 * deletes it. DeleteAbandonedTemporaries removes temporaries of the same target left behind
 * earlier. Every failure here throws FileWriteFailed naming the target.
 */
#include "platform/FileReplacement.h"

#include <io.h>
#include <windows.h>

#include <random>
#include <string>

#include "platform/Error.h"
#include "platform/QuotedPath.h"
#include "platform/win32/WideText.h"

// The Win32 implementation. The temporary file is a Win32 handle kept as a C runtime descriptor,
// so that the class looks the same on every platform; error numbers are Win32 error codes.
namespace lumora {
namespace {

// For a target "wall.bmp" this gives ".wall.bmp.tmp-"; the constructor appends a random number
// below 1000000000, and DeleteAbandonedTemporaries matches names of exactly this form.
std::wstring TemporaryNamePrefix(const std::filesystem::path& target) {
    return L"." + target.filename().native() + L".tmp-";
}

// A bare file name has no parent, so its temporary goes into the current folder, the same folder
// the target name refers to.
std::filesystem::path FolderOf(const std::filesystem::path& target) {
    return target.has_parent_path() ? target.parent_path() : ".";
}

HANDLE HandleOf(int descriptor) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

}  // namespace

FileReplacement::FileReplacement(const std::filesystem::path& target) : target_(target) {
    if (std::error_code error; std::filesystem::is_directory(target, error)) {
        Fail(ERROR_DIRECTORY);  // the rename would fail only at the end
    }
    // A hidden file, so that a folder being written into shows nothing half-made.
    const std::filesystem::path folder = FolderOf(target);
    std::random_device seed;
    std::mt19937_64 random(seed());
    // Up to 100 tries: a name already taken is retried with a new number, while any other failure
    // throws at once. Sharing mode 0 keeps every other opener out while the file is written.
    for (int attempt = 0; attempt < 100 && descriptor_ < 0; ++attempt) {
        temporary_ =
            folder / (TemporaryNamePrefix(target) + std::to_wstring(random() % 1000000000));
        const HANDLE handle = CreateFileW(temporary_.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                          0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD code = GetLastError();
            if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) {
                temporary_.clear();
                Fail(static_cast<int>(code));
            }
            continue;
        }
        // From here the descriptor owns the handle, so _close in Commit or the destructor also
        // closes it; if the conversion fails, the handle is closed and the empty temporary deleted
        // here.
        descriptor_ = _open_osfhandle(reinterpret_cast<intptr_t>(handle), 0);
        if (descriptor_ < 0) {
            CloseHandle(handle);
            DeleteFileW(temporary_.c_str());
            temporary_.clear();
            Fail(ERROR_TOO_MANY_OPEN_FILES);
        }
    }
    // Every one of the 100 names tried was already taken.
    if (descriptor_ < 0) {
        temporary_.clear();
        Fail(ERROR_FILE_EXISTS);
    }
}

FileReplacement::~FileReplacement() {
    if (descriptor_ >= 0) {
        _close(descriptor_);
    }
    // A temporary that was never committed, including one whose Commit failed partway, is removed;
    // committed_ is set only after the rename succeeds.
    if (!committed_ && !temporary_.empty()) {
        DeleteFileW(temporary_.c_str());
    }
}

void FileReplacement::Resize(std::uint64_t size) {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    if (!SetFileInformationByHandle(HandleOf(descriptor_), FileEndOfFileInfo, &end, sizeof end)) {
        Fail(static_cast<int>(GetLastError()));
    }
}

void FileReplacement::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        // Each WriteFile takes at most 0x40000000 bytes so the count fits a DWORD, and the loop
        // advances by what was actually written.
        const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        OVERLAPPED at{};
        // The handle is not overlapped, so OVERLAPPED only carries the position and the write
        // completes before returning; offset 0x100000005 splits into Offset 5 and OffsetHigh 1.
        at.Offset = static_cast<DWORD>(offset & 0xffffffffu);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD written = 0;
        if (!WriteFile(HandleOf(descriptor_), bytes, chunk, &written, &at)) {
            Fail(static_cast<int>(GetLastError()));
        }
        bytes += written;
        size -= written;
        offset += written;
    }
}

void FileReplacement::Commit(Durability durability) {
    if (descriptor_ < 0) {
        Fail(ERROR_INVALID_HANDLE);
    }
    const int descriptor = descriptor_;
    // Cleared before anything can fail, so the destructor never closes the descriptor again and a
    // second Commit fails with ERROR_INVALID_HANDLE.
    descriptor_ = -1;
    if (durability == Durability::Flushed && !FlushFileBuffers(HandleOf(descriptor))) {
        const DWORD code = GetLastError();
        _close(descriptor);
        Fail(static_cast<int>(code));
    }
    if (_close(descriptor) != 0) {
        Fail(static_cast<int>(GetLastError()));
    }
    // The temporary file was hidden only while it was being written.
    SetFileAttributesW(temporary_.c_str(), FILE_ATTRIBUTE_NORMAL);
    // With Flushed, write-through makes the move itself reach the disk before MoveFileExW returns.
    DWORD flags = MOVEFILE_REPLACE_EXISTING;
    if (durability == Durability::Flushed) {
        flags |= MOVEFILE_WRITE_THROUGH;
    }
    if (!MoveFileExW(temporary_.c_str(), target_.c_str(), flags)) {
        Fail(static_cast<int>(GetLastError()));
    }
    committed_ = true;
}

void DeleteAbandonedTemporaries(const std::filesystem::path& target, const PrefixLock&) noexcept {
    try {
        const std::wstring prefix = TemporaryNamePrefix(target);
        std::error_code error;
        std::filesystem::directory_iterator entries(FolderOf(target), error);
        for (; !error && entries != std::filesystem::directory_iterator();
             entries.increment(error)) {
            const std::wstring name = entries->path().filename().native();
            // Only the prefix followed by at least one character, all of them digits, counts, so
            // other dot files in the folder are left alone.
            const bool temporary =
                name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
                name.find_first_not_of(L"0123456789", prefix.size()) == std::wstring::npos;
            if (temporary) {
                DeleteFileW(entries->path().c_str());
            }
        }
    } catch (...) {
        // Tidying is best effort: a folder that cannot be listed keeps what it holds.
    }
}

void FileReplacement::Fail(int errorNumber) const {
    throw Error(ErrorKind::FileWriteFailed, {ShownPath(target_)}, SystemError(errorNumber));
}

}  // namespace lumora
