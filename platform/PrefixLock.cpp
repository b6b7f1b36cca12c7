#include "platform/PrefixLock.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/EnvironmentSeconds.h"
#include "platform/Error.h"
#include "platform/LockFile.h"
#include "platform/Prefix.h"
#include "platform/QuotedPath.h"

namespace lumora {
namespace {

using Clock = std::chrono::steady_clock;

// The process's hold of the lock: threads wait on the mutex, the outermost holder locks the file.
struct ProcessHold {
    std::recursive_timed_mutex mutex;
    int depth = 0;  // guarded by the mutex
    std::unique_ptr<LockFile> file;
};

ProcessHold& Hold() {
    static ProcessHold hold;
    return hold;
}

// LUMORA_LOCK_WAIT: whole seconds, for tests that must not wait half a minute to see the error.
std::chrono::milliseconds ConfiguredWait() {
    if (const auto seconds = EnvironmentSeconds("LUMORA_LOCK_WAIT")) {
        return *seconds;
    }
    return kPrefixLockWait;
}

Error TimedOut(std::chrono::milliseconds wait) {
    const auto seconds = (wait.count() + 999) / 1000;
    return Error(ErrorKind::PrefixLockTimedOut,
                 {ShownPath(PrefixLock::LockFilePath()), std::to_string(seconds)});
}

// Polls the file's lock until the deadline: flock and LockFileEx have no wait of their own that
// ends. The pauses grow to 50 ms, so a short step's waiter follows it closely.
std::unique_ptr<LockFile> LockedFile(Clock::time_point deadline, std::chrono::milliseconds wait) {
    const std::filesystem::path path = PrefixLock::LockFilePath();
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    auto file = std::make_unique<LockFile>(path);
    std::chrono::milliseconds pause(1);
    while (!file->TryLock()) {
        const auto now = Clock::now();
        if (now >= deadline) {
            throw TimedOut(wait);
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    return file;
}

}  // namespace

PrefixLock::PrefixLock() : PrefixLock(ConfiguredWait()) {}

PrefixLock::PrefixLock(std::chrono::milliseconds wait) {
    const auto deadline = Clock::now() + wait;
    ProcessHold& hold = Hold();
    if (!hold.mutex.try_lock_until(deadline)) {
        throw TimedOut(wait);
    }
    std::unique_lock owned(hold.mutex, std::adopt_lock);
    if (hold.depth == 0) {
        hold.file = LockedFile(deadline, wait);
    }
    ++hold.depth;
    owned.release();
}

PrefixLock::~PrefixLock() {
    ProcessHold& hold = Hold();
    if (--hold.depth == 0) {
        hold.file.reset();
    }
    hold.mutex.unlock();
}

std::filesystem::path PrefixLock::LockFilePath() {
    return PrefixPath() / "rotation.lock";
}

}  // namespace lumora
