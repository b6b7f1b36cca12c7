/*
 * Tests FileReplacement, which builds new content apart from its target and puts it in place only
 * on Commit. The old file stays untouched until then and keeps its permissions. Targets that
 * cannot be written fail with an error naming the target. DeleteAbandonedTemporaries removes what
 * processes that died mid-write left behind. Each test checks the work folder's listing, so a
 * stray temporary would show as a failure.
 */
#include "platform/FileReplacement.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/PrefixLock.h"
#include "tests/support/ErrorExpectations.h"
#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

using test::ExpectErrorNamingFile;

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

// Errors quote the file they name.
class FileReplacementTest : public test::TempPrefixTest {
protected:
    // Returns names in sorted order; the last test sorts its expected list to match.
    std::vector<std::string> WorkFolderNames() const { return test::FolderNames(Work()); }
};

TEST_F(FileReplacementTest, WritesLandAtTheirOffsetsAndShowOnlyAfterCommit) {
    // Both durabilities must give the same content and leave no temporary behind.
    for (const Durability durability : {Durability::Flushed, Durability::Disposable}) {
        const fs::path target = Work() / "made.bin";
        // Clears the target committed by the previous iteration.
        fs::remove(target);
        FileReplacement replacement(target);
        // The resize zero-fills the gaps, so bytes 2 to 5 and byte 9 of the expected content are
        // NUL.
        replacement.Resize(10);
        replacement.WriteAt(6, "xyz", 3);
        replacement.WriteAt(0, "ab", 2);
        EXPECT_FALSE(fs::exists(target));
        replacement.Commit(durability);
        EXPECT_EQ(ReadBytes(target), std::string("ab\0\0\0\0xyz\0", 10));
        EXPECT_EQ(WorkFolderNames(), std::vector<std::string>{"made.bin"});
    }
}

TEST_F(FileReplacementTest, OldFileStaysUntilCommitAndKeepsItsPermissions) {
    const fs::path target = Work() / "private.ini";
    WriteBytes(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    {
        // Destroyed without Commit: the old content stays and its temporary is gone.
        FileReplacement abandoned(target);
        abandoned.WriteAt(0, "lost", 4);
    }
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(WorkFolderNames(), std::vector<std::string>{"private.ini"});

    FileReplacement replacement(target);
    replacement.WriteAt(0, "new", 3);
    EXPECT_EQ(ReadBytes(target), "old");
    replacement.Commit(Durability::Disposable);
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // A second Commit on the same replacement must fail and name the target.
    ExpectErrorNamingFile([&] { replacement.Commit(Durability::Flushed); }, target);
}

TEST_F(FileReplacementTest, UnwritablePlacesFailNamingTheTarget) {
    WriteBytes(Work() / "plain-file", "x");
    WriteBytes(Work() / "folder" / "inside.txt", "kept");
    for (const fs::path& target : {Work() / "no-such-folder" / "a.bmp",
                                   Work() / "plain-file" / "a.bmp", Work() / "folder"}) {
        // The constructor itself fails for a missing parent folder, for a parent that is a regular
        // file, and for a target that is a folder.
        ExpectErrorNamingFile([&] { FileReplacement replacement(target); }, target);
    }
    EXPECT_EQ(ReadBytes(Work() / "folder" / "inside.txt"), "kept");
    EXPECT_EQ(WorkFolderNames(), (std::vector<std::string>{"folder", "plain-file"}));
}

// A process killed while it writes leaves its temporary file; the next one that knows the target
// removes it, and nothing else in the folder.
TEST_F(FileReplacementTest, AbandonedTemporariesOfATargetAreRemovedByName) {
    const fs::path target = Work() / "SEA.bmp";
    // Near-miss names that must survive: an empty or non-numeric suffix, another target's
    // temporary, the target itself, and one without the leading dot.
    const std::vector<std::string> others = {".SEA.bmp.tmp-", ".SEA.bmp.tmp-12x", ".SKY.bmp.tmp-12",
                                             "SEA.bmp", "SEA.bmp.tmp-12"};
    for (const std::string& name : others) {
        WriteBytes(Work() / name, "someone else's");
    }
    for (int abandoned = 0; abandoned < 2; ++abandoned) {
        // Each of the two children leaves one temporary, because _exit skips the destructor that
        // would remove it.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FileReplacement replacement(target);
            replacement.Resize(4);
            ::_exit(0);  // as if killed: no destructor runs
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The folder holds the five names plus the two leftovers.
    ASSERT_EQ(WorkFolderNames().size(), others.size() + 2);

    // DeleteAbandonedTemporaries takes a held PrefixLock, so the caller must already own the lock.
    const PrefixLock held;
    DeleteAbandonedTemporaries(target, held);
    std::vector<std::string> expected = others;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(WorkFolderNames(), expected);
    DeleteAbandonedTemporaries(Work() / "missing" / "SEA.bmp", held);  // no folder: nothing to do
}

}  // namespace
}  // namespace lumora
