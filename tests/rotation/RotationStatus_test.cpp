/*
 * Tests how rotation status is read from the state file, the schedule file and the registry
 * settings, and how that status is turned into text lines. A fixture in a temporary prefix writes
 * both files: the schedule in "path|letter" lines, and the state with a fixed modification time.
 * ReadRotationStatus is checked for the pictures around the active line, per-monitor records and
 * damaged files, each damaged case naming the file at fault. FormatRotationStatus is checked on a
 * hand-built status, using the UTC converter below so the expected times do not depend on the
 * local zone.
 */
#include "rotation/RotationStatus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "common/TextLines.h"
#include "platform/Error.h"
#include "rotation/Settings.h"
#include "tests/support/ErrorExpectations.h"
#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

// Converts with gmtime_r into a zeroed struct; it is passed as the time converter, so "09:30"
// below is a UTC time.
std::tm Utc(std::time_t moment) {
    std::tm broken{};
    gmtime_r(&moment, &broken);
    return broken;
}

// 2027-01-15 08:00 UTC.
const auto kWritten = std::chrono::system_clock::from_time_t(1'800'000'000);

class RotationStatusRead : public test::TempPrefixTest {
protected:
    RotationStatusRead() : registry_(OpenRegistry()) {}

    // Both files live under the prefix's Windows directory in "System".
    fs::path StatePath() const { return WindowsDir() / "System" / "Lumora.ini"; }
    void SetSchedule(const TextLines& lines) {
        SaveTextLines(WindowsDir() / "System" / "LumoraPics.ini", lines);
    }
    void SetState(const TextLines& lines) {
        SaveTextLines(StatePath(), lines);
        // The status takes its last change time from the state file's modification time, so it is
        // pinned to kWritten after each save.
        fs::last_write_time(StatePath(), std::chrono::file_clock::from_sys(kWritten));
    }

    std::unique_ptr<Registry> registry_;
};

// The picture shown is the line before the active one, round the end of the schedule; the time of
// the last change is the state file's.
TEST_F(RotationStatusRead, ReadsThePicturesAroundTheActiveLine) {
    // With neither file written yet, the status reads as off.
    EXPECT_FALSE(ReadRotationStatus(*registry_).on);
    SetSchedule({"/p/a.jpg|B", "/p/b.bmp|N", "/p/c.jpg|C"});
    struct Case {
        std::string state;
        std::string current;
        std::string letter;
        std::string next;
    };
    for (const Case& c : {Case{"active=1", "/p/c.jpg", "C", "/p/a.jpg"},
                          Case{"active=3", "/p/b.bmp", "N", "/p/c.jpg"}}) {
        SCOPED_TRACE(c.state);
        SetState({c.state, "delete file", "/x/y.bmp"});
        const RotationStatus status = ReadRotationStatus(*registry_);
        EXPECT_TRUE(status.on);
        EXPECT_FALSE(status.paused);
        EXPECT_EQ(status.current->path, c.current);
        EXPECT_EQ(status.current->letter, c.letter);
        EXPECT_EQ(status.next->path, c.next);
        EXPECT_EQ(status.lastChange, kWritten);
    }
    // Pause and interval come from the registry settings, not the state file.
    WritePaused(*registry_, true);
    WriteIntervalMinutes(*registry_, 15);
    const RotationStatus status = ReadRotationStatus(*registry_);
    EXPECT_TRUE(status.paused);
    EXPECT_EQ(status.intervalMinutes, 15);
}

// After a step that gave every monitor its own picture, the picture shown is the primary
// monitor's, and each monitor's line is told.
TEST_F(RotationStatusRead, EachMonitorsPictureAfterAStepThatGaveEachItsOwn) {
    SetSchedule({"/p/a.jpg|B", "/p/b.bmp|N", "/p/c.jpg|C"});
    WritePerMonitor(*registry_, true);
    SetState(
        {"active=1", "monitor picture", "2|/p/b.bmp|N", "monitor picture", "3|/g/c.lumora.bmp|C"});
    const RotationStatus status = ReadRotationStatus(*registry_);
    EXPECT_TRUE(status.perMonitor);
    EXPECT_EQ(status.current->path, "/p/b.bmp");
    ASSERT_EQ(status.monitorPictures.size(), 2u);
    EXPECT_EQ(status.monitorPictures[1].path, "/p/c.jpg");
    EXPECT_EQ(status.monitorPictures[1].letter, "C");

    // A record without the "|" separators cannot be split into its parts, and the error names the
    // state file.
    SetState({"active=1", "monitor picture", "2/p/b.bmp"});
    test::ExpectErrorNamingFile([&] { ReadRotationStatus(*registry_); }, StatePath());
}

TEST_F(RotationStatusRead, DamagedStateOrScheduleIsAnError) {
    SetSchedule({"/p/a.jpg|B"});
    SetState({"active=2"});
    test::ExpectErrorNamingFile([&] { ReadRotationStatus(*registry_); },
                                WindowsDir() / "System" / "LumoraPics.ini");
    // A state without an "active=" line is an error in the state file itself.
    SetState({"next=1"});
    test::ExpectErrorNamingFile([&] { ReadRotationStatus(*registry_); }, StatePath());
}

TEST(RotationStatusLines, AFactALineTheSameInEveryLanguage) {
    RotationStatus status;
    EXPECT_EQ(FormatRotationStatus(status, Utc), std::vector<std::string>{"rotation: off"});

    status.on = true;
    status.current = ScheduleEntry{"/p/sea.jpg", "B"};
    status.next = ScheduleEntry{"/p/sky.bmp", "N"};
    status.lastChange = kWritten;
    const std::vector<std::string> atLogon = {
        "rotation: on",
        "paused: no",
        "picture: /p/sea.jpg",
        "placement: B",
        "next: /p/sky.bmp",
        "interval: at logon",
        "next change: at next logon",
        "monitors: one picture for all",
    };
    EXPECT_EQ(FormatRotationStatus(status, Utc), atLogon);

    // A timed interval puts the next change at lastChange plus the interval: 08:00 plus 90 minutes
    // gives 09:30.
    status.intervalMinutes = 90;
    std::vector<std::string> timed = atLogon;
    timed[5] = "interval: 90";
    timed[6] = "next change: 2027-01-15 09:30";
    EXPECT_EQ(FormatRotationStatus(status, Utc), timed);

    status.paused = true;
    timed[1] = "paused: yes";
    timed[6] = "next change: none while paused";
    EXPECT_EQ(FormatRotationStatus(status, Utc), timed);
    // While paused, no next timed change exists.
    EXPECT_EQ(NextTimedChange(status), std::nullopt);

    status.perMonitor = true;
    status.monitorPictures = {{"/p/sea.jpg", "B"}, {"/p/dune.jpg", "S"}};
    timed[7] = "monitors: a picture each";
    // Each monitor adds a path line and a placement line, numbered from 1.
    timed.insert(timed.end(), {"monitor 1: /p/sea.jpg", "monitor 1 placement: B",
                               "monitor 2: /p/dune.jpg", "monitor 2 placement: S"});
    EXPECT_EQ(FormatRotationStatus(status, Utc), timed);
}

}  // namespace
}  // namespace lumora
