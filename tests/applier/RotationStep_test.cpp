/*
 * Tests one rotation step run against a temporary prefix. Each test writes the schedule file,
 * whose lines are a picture path, a bar and a placement letter, and the state file, which holds
 * `active=N` and optionally a `delete file` or `pending file` line followed by a path. It then
 * runs `RunRotationStep` once or more and checks the state lines, the desktop values in the
 * registry, and which files exist afterwards. Failure cases show that a step leaves the state and
 * desktop values untouched. `Lumo4Program` runs the built `lumo4` binary and checks its exit
 * status, its stderr and its log.
 */
#include "applier/RotationStep.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "common/BmpWriter.h"
#include "common/PicturePreparation.h"
#include "common/Settings.h"
#include "common/TextLines.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "tests/support/ErrorExpectations.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

class RotationStep : public test::TempPrefixTest {
protected:
    // Every test starts with a 64x48 resolution stored in the registry, because a step throws
    // without it, as `MissingStoredResolutionFailsBeforeAnythingIsTouched` shows by deleting it.
    RotationStep() : registry_(OpenRegistry()) { WriteStoredResolution(*registry_, 64, 48); }

    fs::path StatePath() const { return WindowsDir() / "System" / "Lumora.ini"; }
    fs::path SchedulePath() const { return WindowsDir() / "System" / "LumoraPics.ini"; }

    void SetSchedule(const TextLines& lines) { SaveTextLines(SchedulePath(), lines); }
    void SetState(const TextLines& lines) { SaveTextLines(StatePath(), lines); }
    TextLines State() const { return LoadTextLines(StatePath()); }

    std::optional<std::string> Desktop(std::string_view name) const {
        return registry_->ReadString(RegistryRoot::CurrentUser, kDesktopKey, name);
    }

    // Writes a pattern picture into the work folder, 32x24 unless sized otherwise, and returns its
    // path as the schedule and state files name it.
    std::string Picture(const std::string& name, std::int32_t width = 32,
                        std::int32_t height = 24) {
        return test::WritePatternPicture(Work() / name, width, height);
    }

    std::unique_ptr<Registry> registry_;
};

TEST_F(RotationStep, CyclesThroughTheScheduleInFileOrder) {
    // .bmp pictures placed N are never opened, so they need not exist.
    const std::string a = (Work() / "a.bmp").string(), b = (Work() / "b.bmp").string(),
                      c = (Work() / "c.bmp").string();
    struct Case {
        TextLines schedule;
        std::string before;
        std::string applied;
        std::string after;
    };
    // Worked cases: with three lines, `active=1` applies a and writes `active=2`, and `active=3`
    // applies c and wraps to `active=1`. A single-line schedule applies its only picture and stays
    // at `active=1`.
    const Case cases[] = {
        {{a + "|N", b + "|N", c + "|N"}, "active=1", a, "active=2"},
        {{a + "|N", b + "|N", c + "|N"}, "active=2", b, "active=3"},
        {{a + "|N", b + "|N", c + "|N"}, "active=3", c, "active=1"},
        {{a + "|N"}, "active=1", a, "active=1"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.before);
        SetSchedule(test.schedule);
        SetState({test.before});
        RunRotationStep(*registry_);
        EXPECT_EQ(State(), TextLines{test.after});
        EXPECT_EQ(Desktop("Wallpaper"), test.applied);
        // Placement N is expected to give a tiled wallpaper with style 0.
        EXPECT_EQ(Desktop("TileWallpaper"), "1");
        EXPECT_EQ(Desktop("WallpaperStyle"), "0");
    }
}

TEST_F(RotationStep, EachGeneratedBitmapIsDeletedByTheNextStep) {
    const std::string sea = Picture("SEA.jpg"), sky = Picture("sky.jpg", 100, 20);
    SetSchedule({sea + "|C", sky + "|B"});
    SetState({"active=1"});

    // From `active=1`, SEA.jpg placed C is turned into SEA.bmp beside it, and that bitmap is
    // recorded under `delete file` so the following step can remove it.
    RunRotationStep(*registry_);
    const std::string seaBitmap = (Work() / "SEA.bmp").string();
    EXPECT_EQ(State(), (TextLines{"active=2", "delete file", seaBitmap}));
    EXPECT_EQ(Desktop("Wallpaper"), seaBitmap);
    EXPECT_TRUE(FileExists(seaBitmap));

    RunRotationStep(*registry_);
    const std::string skyBitmap = (Work() / "sky.bmp").string();
    EXPECT_FALSE(FileExists(seaBitmap));
    EXPECT_EQ(State(), (TextLines{"active=1", "delete file", skyBitmap}));
    EXPECT_EQ(Desktop("Wallpaper"), skyBitmap);

    RunRotationStep(*registry_);
    EXPECT_FALSE(FileExists(skyBitmap));
    EXPECT_TRUE(FileExists(sea) && FileExists(sky));  // the user's own pictures stay
}

TEST_F(RotationStep, StateWithoutActiveIndexOnlyDeletesTheMarkedBitmap) {
    const std::string marked = Picture("old.bmp");
    SetSchedule({"/nowhere/x.bmp|N"});
    // An empty first line and an empty state both leave the state file exactly as it was and set
    // no wallpaper. The marked bitmap is still deleted, as checked after the loop.
    for (const TextLines& state : {TextLines{"", "delete file", marked}, TextLines{}}) {
        SetState(state);
        RunRotationStep(*registry_);
        EXPECT_EQ(State(), state);
        EXPECT_EQ(Desktop("Wallpaper"), std::nullopt);
    }
    EXPECT_FALSE(FileExists(marked));
}

TEST_F(RotationStep, OnlyBitmapsAreEverDeletedThroughTheMark) {
    const std::string photo = Picture("holiday.jpg");
    SetSchedule({"/nowhere/x.bmp|N"});
    // The mark points at a JPEG: the file must survive, and the rewritten state keeps only
    // `active=1`, dropping the mark.
    SetState({"active=1", "delete file", photo});
    RunRotationStep(*registry_);
    EXPECT_TRUE(FileExists(photo));
    EXPECT_EQ(State(), TextLines{"active=1"});
}

TEST_F(RotationStep, MissingBitmapPlacedTileStillAdvances) {
    const std::string gone = (Work() / "gone.bmp").string();
    // A bitmap placed N is not opened, so a missing file is still set as the wallpaper and the
    // index still advances.
    SetSchedule({gone + "|N", "/x/y.bmp|S"});
    SetState({"active=1"});
    RunRotationStep(*registry_);
    EXPECT_EQ(Desktop("Wallpaper"), gone);
    EXPECT_EQ(State(), TextLines{"active=2"});
}

// Each failure ends the step where it happens: what was done before stays done, the state file and
// the desktop values stay as they were, and the error names what was wrong.
TEST_F(RotationStep, FailuresLeaveStateAndDesktopAsTheyWere) {
    struct Case {
        const char* name;
        TextLines schedule;
        bool markDeleted;
        std::string named;
    };
    const std::string missingJpeg = (Work() / "missing.jpg").string();
    // In every case the marked bitmap is deleted before the failure, and `named` is the text the
    // error must contain: the bad index, the missing picture's name, or the schedule file's name.
    const Case cases[] = {
        {"index past the end", {"/x/a.bmp|N", "/x/b.bmp|N", "/x/c.bmp|N"}, true, "5"},
        {"picture gone", {missingJpeg + "|C"}, true, "missing.jpg"},
        {"line without bar", {"/x/a.bmp N"}, true, "LumoraPics.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string marked = Picture("marked.bmp");
        const TextLines state{c.schedule.size() == 3 ? "active=5" : "active=1", "delete file",
                              marked};
        SetSchedule(c.schedule);
        SetState(state);
        try {
            RunRotationStep(*registry_);
            ADD_FAILURE() << "the step succeeded";
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
        }
        EXPECT_EQ(State(), state);
        EXPECT_EQ(Desktop("Wallpaper"), std::nullopt);
        EXPECT_EQ(FileExists(marked), !c.markDeleted);
    }
}

TEST_F(RotationStep, MissingStoredResolutionFailsBeforeAnythingIsTouched) {
    const std::string marked = Picture("marked.bmp");
    SetSchedule({"/x/a.bmp|N"});
    SetState({"active=1", "delete file", marked});
    // With `Resolution1` removed from the machine key, the step must throw before it deletes the
    // marked bitmap or rewrites the state.
    registry_->DeleteValue(RegistryRoot::LocalMachine, kLumoraKey, "Resolution1");
    EXPECT_THROW(RunRotationStep(*registry_), Error);
    EXPECT_TRUE(FileExists(marked));
    EXPECT_EQ(State(), (TextLines{"active=1", "delete file", marked}));
}

TEST_F(RotationStep, MissingStateOrScheduleFileFails) {
    EXPECT_THROW(RunRotationStep(*registry_), Error);  // no state file
    SetState({"active=1"});
    EXPECT_THROW(RunRotationStep(*registry_), Error);  // no schedule file
    EXPECT_EQ(State(), TextLines{"active=1"});
}

// What a step cut short leaves behind, as each moment of the cut leaves it: the next step removes
// what was ours, keeps what the user put there since, and applies the same line again.
TEST_F(RotationStep, StepAfterAnInterruptedOneRemovesWhatItHadBegun) {
    const std::string sea = Picture("SEA.jpg"), sky = Picture("sky.jpg");
    const std::string seaBitmap = (Work() / "SEA.bmp").string();
    // Produces the exact bytes a completed preparation of SEA.jpg placed C would write, then
    // removes the file. The "written, not yet recorded" case can then lay down a bitmap the step
    // recognises as its own, while `userBitmap` has bytes it did not make.
    const std::string tagged = [&] {
        const std::string made = PreparePicture(sea, "C", std::nullopt).bitmapPath;
        const std::string bytes = test::ReadBytes(made);
        fs::remove(made);
        return bytes;
    }();
    const std::string userBitmap = test::ReadBytes(Picture("user.bmp"));
    fs::remove(Work() / "user.bmp");
    struct Case {
        const char* moment;
        std::map<std::string, std::string> left;  // file name -> contents
        std::string applied;                      // the bitmap the next step makes
        bool userBitmapStays = false;
    };
    // Each case starts from a `pending file` naming SEA.bmp. When SEA.bmp holds user bytes, the
    // step must keep it and write SEA.lumora.bmp instead. In every other case the leftover is
    // replaced by a fresh SEA.bmp.
    const Case cases[] = {
        {"name announced, nothing written", {}, seaBitmap},
        {"bitmap half written", {{".SEA.bmp.tmp-123", "BM half"}}, seaBitmap},
        {"bitmap written, not yet recorded", {{"SEA.bmp", tagged}}, seaBitmap},
        {"user saved a bitmap at the announced name since",
         {{"SEA.bmp", userBitmap}},
         (Work() / "SEA.lumora.bmp").string(),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        SetSchedule({sea + "|C", sky + "|N"});
        SetState({"active=1", "pending file", seaBitmap});
        // The folder listing is taken before the leftovers are written. After the step it must
        // equal that listing plus the applied bitmap, and also SEA.bmp when the user's file stays,
        // so any leftover temporary file fails the check.
        std::vector<std::string> expected = test::FolderNames(Work());
        for (const auto& [name, bytes] : c.left) {
            test::WriteBytes(Work() / name, bytes);
        }

        RunRotationStep(*registry_);
        EXPECT_EQ(State(), (TextLines{"active=2", "delete file", c.applied}));
        EXPECT_EQ(Desktop("Wallpaper"), c.applied);
        expected.push_back(fs::path(c.applied).filename().string());
        if (c.userBitmapStays) {
            expected.push_back("SEA.bmp");
            EXPECT_EQ(test::ReadBytes(seaBitmap), userBitmap);
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(test::FolderNames(Work()), expected);
        // Removing both outputs returns the work folder to the same contents for the next case.
        fs::remove(c.applied);
        fs::remove(seaBitmap);
    }
}

// A write that fails (a full disk; a size limit works even for root) ends the step with the state
// file as it was and nothing left in the picture folder, whichever of the two writes fails.
TEST_F(RotationStep, WriteThatFailsLeavesNothingBehind) {
    const std::string sea = Picture("SEA.jpg", 300, 200);
    struct Case {
        std::uint64_t limit;
        const char* named;
    };
    // A 16-byte limit is hit while rewriting the state file, so the error names Lumora.ini. A
    // 4096-byte limit lets that write through but stops the 300x200 bitmap, so the error names
    // SEA.bmp.
    for (const Case& c : {Case{16, "Lumora.ini"}, Case{4096, "SEA.bmp"}}) {
        SCOPED_TRACE(c.named);
        SetSchedule({sea + "|C"});
        const TextLines state = {"active=1", "pending file", (Work() / "gone.bmp").string()};
        SetState(state);
        const std::vector<std::string> before = test::FolderNames(Work());
        {
            // The limit holds only inside this block, so the checks below run without it.
            test::FileSizeLimit full(c.limit);
            test::ExpectErrorNaming([&] { RunRotationStep(*registry_); }, c.named);
        }
        EXPECT_EQ(State(), state);
        EXPECT_EQ(test::FolderNames(Work()), before);
        // The state file's folder must hold only the two files, with no temporary copy left by the
        // failed write.
        EXPECT_EQ(test::FolderNames(StatePath().parent_path()),
                  (std::vector<std::string>{"Lumora.ini", "LumoraPics.ini"}));
        EXPECT_EQ(Desktop("Wallpaper"), std::nullopt);
    }
}

// The program itself: exit status and the report a user can find afterwards.
class Lumo4Program : public RotationStep {
protected:
    int Run() {
        // stderr goes to a file in the work folder. `std::system` returns a wait status, decoded
        // to the exit code, or -1 when the process did not exit normally.
        const std::string command = std::string("\"") + LUMORA_BIN_DIR + "/lumo4\" 2>\"" +
                                    (Work() / "stderr.txt").string() + "\"";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(Lumo4Program, ReportsFailureByExitStatusStderrAndLog) {
    SetSchedule({"/x/a.bmp|N"});
    SetState({"active=1"});
    // A single-line schedule at `active=1` succeeds and wraps back to `active=1`.
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(State(), TextLines{"active=1"});

    // An index that is not a number makes `lumo4` exit with 1, and both stderr and `lumo4.log` in
    // the prefix must quote the bad text.
    SetState({"active=abc"});
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(test::ReadBytes(Work() / "stderr.txt").find("abc"), std::string::npos);
    const std::string log = test::ReadBytes(Prefix() / "lumo4.log");
    EXPECT_NE(log.find("abc"), std::string::npos) << log;
}

}  // namespace
}  // namespace lumora
