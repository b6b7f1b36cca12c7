#pragma once

#include <chrono>
#include <filesystem>

namespace lumora {

// The one exclusive lock of the prefix, a lock of the file <prefix>/rotation.lock (flock;
// LockFileEx on Windows). Whatever changes the rotation's files (a step, Enable, Disable, the show
// of the wallpaper) holds it for its whole run, so that two of them never interleave: two steps
// would apply one line twice and skip the next, and each would take the other's temporary files.
// Only a holder sweeps temporary files.
//
// Held from construction to destruction; the system drops it when the process ends, however it
// ends. A process that holds it may take it again (a step inside lumo4's run): only the outermost
// one locks the file, and other threads of the process wait as other processes do. The file stays
// in the prefix: removed, it would let two holders lock two different files.
class PrefixLock {
public:
    // Waits up to kPrefixLockWait (LUMORA_LOCK_WAIT, in seconds, overrides it) for the lock.
    PrefixLock();
    // Error PrefixLockTimedOut naming the lock file when another holder keeps it longer than
    // `wait`; the error the system gives when the file cannot be made or opened.
    explicit PrefixLock(std::chrono::milliseconds wait);
    ~PrefixLock();
    PrefixLock(const PrefixLock&) = delete;
    PrefixLock& operator=(const PrefixLock&) = delete;

    static std::filesystem::path LockFilePath();
};

// Long enough for any step (a large «Лучший вид» JPEG, a slow desktop), short enough that a logon
// or a window never waits for good on a holder that hangs.
inline constexpr std::chrono::seconds kPrefixLockWait{30};

}  // namespace lumora
