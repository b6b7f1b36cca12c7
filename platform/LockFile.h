#pragma once

#include <cstdint>
#include <filesystem>

namespace lumora {

// A file opened (created if missing) to be locked exclusively, between processes; the lock goes
// when the object does. Error naming the file when it cannot be made or opened. One
// implementation for each system; PrefixLock and the logon runner's one-per-session lock use it.
class LockFile {
public:
    explicit LockFile(const std::filesystem::path& path);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Takes the lock without waiting; false when another holder has it.
    bool TryLock();

private:
    std::filesystem::path path_;
    std::intptr_t handle_ = -1;  // a descriptor, or a Win32 handle
    bool locked_ = false;
};

}  // namespace lumora
