// The prefix's one lock: exclusive between processes and threads, taken again freely by its
// holder, and a bounded wait that ends in an error naming the lock.
#include "platform/PrefixLock.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/Error.h"
#include "platform/QuotedPath.h"
#include "tests/support/ErrorExpectations.h"
#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class PrefixLockTest : public test::TempPrefixTest {
protected:
    // A child process that takes the lock, says so through a file, and keeps it for `hold`.
    pid_t HoldInAnotherProcess(std::chrono::milliseconds hold) const {
        const fs::path taken = Work() / "taken";
        const pid_t child = ::fork();
        if (child == 0) {
            {
                const PrefixLock lock;
                test::WriteBytes(taken, "");
                std::this_thread::sleep_for(hold);
            }
            ::_exit(0);
        }
        while (!fs::exists(taken)) {
            std::this_thread::sleep_for(1ms);
        }
        return child;
    }
    static void Reap(pid_t child) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
};

TEST_F(PrefixLockTest, AnotherProcessWaitsAndThenGetsIt) {
    const pid_t child = HoldInAnotherProcess(300ms);
    const auto start = std::chrono::steady_clock::now();
    { const PrefixLock lock(10s); }
    EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);  // it did wait
    Reap(child);
    EXPECT_TRUE(fs::is_regular_file(Prefix() / "rotation.lock"));
}

TEST_F(PrefixLockTest, AWaitThatEndsNamesTheLock) {
    const pid_t child = HoldInAnotherProcess(3s);
    test::ExpectError([] { PrefixLock lock(200ms); }, ErrorKind::PrefixLockTimedOut,
                      {ShownPath(Prefix() / "rotation.lock"), "1"});
    // The environment's wait, for tests of whole programs.
    ::setenv("LUMORA_LOCK_WAIT", "0", 1);
    test::ExpectError([] { PrefixLock lock; }, ErrorKind::PrefixLockTimedOut,
                      {ShownPath(Prefix() / "rotation.lock"), "0"});
    ::unsetenv("LUMORA_LOCK_WAIT");
    Reap(child);
}

// A step inside a run that holds the lock takes it again; another thread waits as another
// process does, and gets it once the last hold of the first has ended.
TEST_F(PrefixLockTest, TheHolderTakesItAgainAndOtherThreadsWait) {
    const auto tryInAnotherThread = [] {
        std::optional<Error> failure;
        std::thread([&] {
            try {
                const PrefixLock lock(50ms);
            } catch (const Error& error) {
                failure = error;
            }
        }).join();
        return failure;
    };
    {
        const PrefixLock outer;
        { const PrefixLock inner(0ms); }
        const std::optional<Error> failure = tryInAnotherThread();
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->Kind(), ErrorKind::PrefixLockTimedOut);
    }
    EXPECT_FALSE(tryInAnotherThread().has_value());
}

}  // namespace
}  // namespace lumora
