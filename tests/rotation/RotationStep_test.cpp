#include "rotation/RotationStep.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "common/TextLines.h"
#include "imaging/BmpReader.h"
#include "imaging/BmpWriter.h"
#include "messages/UserMessages.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "rotation/GeneratedBitmap.h"
#include "rotation/MonitorBitmaps.h"
#include "rotation/MonitorPictures.h"
#include "rotation/PicturePreparation.h"
#include "rotation/Settings.h"
#include "rotation/StateFile.h"
#include "tests/support/ErrorExpectations.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

class RotationStep : public test::TempPrefixTest {
protected:
    RotationStep() : registry_(OpenRegistry()) { WriteStoredResolution(*registry_, 64, 48); }

    fs::path StatePath() const { return WindowsDir() / "System" / "Lumora.ini"; }
    fs::path SchedulePath() const { return WindowsDir() / "System" / "LumoraPics.ini"; }

    void SetSchedule(const TextLines& lines) { SaveTextLines(SchedulePath(), lines); }
    void SetState(const TextLines& lines) { SaveTextLines(StatePath(), lines); }
    TextLines State() const { return LoadTextLines(StatePath()); }

    std::optional<std::string> Desktop(std::string_view name) const {
        return registry_->ReadString(RegistryRoot::CurrentUser, kDesktopKey, name);
    }

    std::string Picture(const std::string& name, std::int32_t width = 32,
                        std::int32_t height = 24) {
        return test::WritePatternPicture(Work() / name, width, height);
    }

    fs::path Bitmaps() const { return Prefix() / "bitmaps"; }
    std::vector<std::string> BitmapNames() const {
        return fs::exists(Bitmaps()) ? test::FolderNames(Bitmaps()) : std::vector<std::string>{};
    }
    // Where the step writes the bitmap it generates from the source.
    std::string BitmapOf(const std::string& source) const {
        return (Bitmaps() / GeneratedBitmapName(source)).string();
    }
    // A bitmap as a step generates it, tag included, at any path.
    std::string TaggedBitmap(const fs::path& path) {
        fs::create_directories(path.parent_path());
        BmpRowWriter writer(path, 4, 2, kGeneratedBitmapTag);
        const std::uint8_t row[12] = {};
        writer.WriteRow(0, row);
        writer.WriteRow(1, row);
        writer.Commit();
        return path.string();
    }

    std::unique_ptr<Registry> registry_;
};

TEST_F(RotationStep, CyclesThroughTheScheduleInFileOrder) {
    const std::string a = Picture("a.bmp"), b = Picture("b.bmp"), c = Picture("c.bmp");
    struct Case {
        TextLines schedule;
        std::string before;
        std::string applied;
        std::string after;
    };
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
        EXPECT_EQ(Desktop("TileWallpaper"), "1");
        EXPECT_EQ(Desktop("WallpaperStyle"), "0");
    }
}

TEST_F(RotationStep, EachGeneratedBitmapIsDeletedByTheNextStep) {
    const std::string sea = Picture("SEA.jpg"), sky = Picture("sky.jpg", 100, 20);
    SetSchedule({sea + "|C", sky + "|B"});
    SetState({"active=1"});

    RunRotationStep(*registry_);
    const std::string seaBitmap = BitmapOf(sea);
    EXPECT_EQ(State(), (TextLines{"active=2", "delete file", seaBitmap}));
    EXPECT_EQ(Desktop("Wallpaper"), seaBitmap);
    EXPECT_TRUE(FileExists(seaBitmap));
    // Nothing is ever written beside the user's pictures.
    EXPECT_EQ(test::FolderNames(Work()), (std::vector<std::string>{"SEA.jpg", "sky.jpg"}));

    RunRotationStep(*registry_);
    const std::string skyBitmap = BitmapOf(sky);
    EXPECT_FALSE(FileExists(seaBitmap));
    EXPECT_EQ(State(), (TextLines{"active=1", "delete file", skyBitmap}));
    EXPECT_EQ(Desktop("Wallpaper"), skyBitmap);

    RunRotationStep(*registry_);
    EXPECT_FALSE(FileExists(skyBitmap));
    EXPECT_TRUE(FileExists(sea) && FileExists(sky));  // the user's own pictures stay
    EXPECT_EQ(BitmapNames(), std::vector<std::string>{fs::path(seaBitmap).filename()});
}

// On a landscape monitor beside a portrait one, «Лучший вид» gets a bitmap for each: the values
// name the one for "Resolution", the state file names the portrait one as pending, and the next
// step removes both. The monitors are asked only when such a line comes up, and the one monitor of
// "Resolution"'s size makes exactly the one bitmap.
TEST_F(RotationStep, BestOnMonitorsOfTwoSizesLeavesABitmapForEachUntilTheNextStep) {
    const std::string sky = Picture("sky.jpg", 100, 20), sea = Picture("SEA.jpg");
    SetSchedule({sky + "|B", sea + "|C", sky + "|B"});
    SetState({"active=1"});
    int asked = 0;
    std::vector<Monitor> monitors = {{"A", 0, 0, 64, 48, true}, {"B", 64, 0, 24, 40}};
    const MonitorSource session = [&] {
        ++asked;
        return monitors;
    };

    RunRotationStep(*registry_, session);
    const std::string main = BitmapOf(sky);
    const std::string portrait = MonitorBitmapPath(main, {24, 40});
    EXPECT_EQ(State(), (TextLines{"active=2", "delete file", main, "pending file", portrait}));
    EXPECT_EQ(Desktop("Wallpaper"), main);
    EXPECT_EQ(ReadBmp(portrait).Size(), (PictureSize{24, 40}));
    EXPECT_TRUE(IsGeneratedBitmap(portrait));

    RunRotationStep(*registry_, session);  // "C": the monitors are not asked
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(BitmapNames(), std::vector<std::string>{fs::path(BitmapOf(sea)).filename()});

    monitors = {{"A", 0, 0, 64, 48, true}};
    RunRotationStep(*registry_, session);
    EXPECT_EQ(State(), (TextLines{"active=1", "delete file", main}));
    EXPECT_EQ(BitmapNames(), std::vector<std::string>{fs::path(main).filename()});
}

// With a picture of its own on every monitor, one step takes a line for each monitor, the primary
// first, then left to right: each gets its line's picture with its line's placement, composed for
// its own size alone, and the state moves past them all. The desktop values stay the primary's,
// and what the others show is read back by their place in the layout.
TEST_F(RotationStep, EachMonitorTakesALineOfItsOwnPrimaryFirstThenLeftToRight) {
    const std::string a = Picture("a.bmp"), b = Picture("b.jpg", 100, 20), c = Picture("c.bmp"),
                      d = Picture("d.jpg");
    SetSchedule({a + "|N", b + "|B", c + "|C", d + "|S"});
    SetState({"active=1"});
    WritePerMonitor(*registry_, true);
    const Monitor left{"L", -24, 0, 24, 40}, primary{"P", 0, 0, 64, 48, true},
        right{"R", 64, 0, 24, 40};
    const std::vector<Monitor> layout = {left, primary, right};
    const MonitorSource session = [&] { return layout; };

    RunRotationStep(*registry_, session);
    const std::string bForLeft = BitmapOf(b);
    EXPECT_EQ(State(), (TextLines{"active=4", "pending file", bForLeft, "monitor picture",
                                  "1|" + a + "|N", "monitor picture", "2|" + bForLeft + "|B",
                                  "monitor picture", "3|" + c + "|C"}));
    EXPECT_EQ(Desktop("Wallpaper"), a);
    EXPECT_EQ(Desktop("TileWallpaper"), "1");
    EXPECT_EQ(ReadBmp(bForLeft).Size(), (PictureSize{24, 40}));
    const auto shown = PicturesForMonitors(StatePath(), a, WallpaperPlacement::Tiled, layout);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].picture, bForLeft);
    EXPECT_EQ(shown[0].placement, WallpaperPlacement::Centred);
    EXPECT_EQ(shown[1].picture, a);
    EXPECT_EQ(shown[1].placement, WallpaperPlacement::Tiled);
    EXPECT_EQ(shown[2].picture, c);
    EXPECT_EQ(shown[2].monitor, right);
    // Another wallpaper than the primary's record: the records are not the desktop's any more.
    EXPECT_EQ(PicturesForMonitors(StatePath(), c, WallpaperPlacement::Tiled, layout)[0].picture, c);

    // The round goes on across the wrap, and the bitmaps of the step before go.
    RunRotationStep(*registry_, session);
    const TextLines state = State();
    ASSERT_GE(state.size(), 3u);
    EXPECT_EQ(state[0], "active=3");
    const std::vector<MonitorShown> records = ReadMonitorPictures(state);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ((std::vector{records[0].line, records[1].line, records[2].line}),
              (std::vector{4, 1, 2}));
    EXPECT_EQ(Desktop("Wallpaper"), records[0].file);
    EXPECT_EQ(Desktop("WallpaperStyle"), "2");
    EXPECT_EQ(records[1].file, a);
    EXPECT_EQ(ReadBmp(records[2].file).Size(), (PictureSize{24, 40}));
    EXPECT_EQ(BitmapNames().size(), 2u);  // d's and b's for the right monitor; b's old one went
    EXPECT_NE(records[2].file, bForLeft);
    EXPECT_FALSE(FileExists(bForLeft));

    // Back to the first step's pictures, and on again from there.
    RunRotationStep(*registry_, session, StepTarget::Previous);
    EXPECT_EQ(ReadActiveIndex(State()), 4);
    EXPECT_EQ(Desktop("Wallpaper"), a);
    RunRotationStep(*registry_, session);
    EXPECT_EQ(ReadMonitorPictures(State())[0].line, 4);

    // A monitor that comes is given the current pictures in turn, and the state stays.
    const std::vector<Monitor> four = {left, primary, right, {"F", 88, 0, 64, 48}};
    RunRotationStep(
        *registry_, [&] { return four; }, StepTarget::Current);
    EXPECT_EQ(ReadActiveIndex(State()), 3);
    std::vector<std::int32_t> lines;
    for (const MonitorShown& record : ReadMonitorPictures(State())) {
        lines.push_back(record.line);
    }
    EXPECT_EQ(lines, (std::vector<std::int32_t>{4, 1, 2, 4}));
}

// Fewer lines than monitors repeat, a line that cannot be prepared is passed over once for the
// next, and with one monitor the step is the one-picture step.
TEST_F(RotationStep, EachMonitorPassesOverWhatCannotBeShownAndRepeatsFewLines) {
    const std::string a = Picture("a.bmp"), gone = (Work() / "gone.jpg").string();
    SetSchedule({gone + "|C", a + "|N"});
    SetState({"active=1"});
    WritePerMonitor(*registry_, true);
    const std::vector<Monitor> two = {{"P", 0, 0, 64, 48, true}, {"R", 64, 0, 24, 40}};

    const RotationStepOutcome outcome = RunRotationStep(*registry_, [&] { return two; });
    ASSERT_EQ(outcome.passedOver.size(), 1u);
    EXPECT_EQ(outcome.passedOver[0].line, 1);
    EXPECT_EQ(State(), (TextLines{"active=1", "monitor picture", "2|" + a + "|N", "monitor picture",
                                  "2|" + a + "|N"}));
    EXPECT_EQ(Desktop("Wallpaper"), a);

    SetSchedule({gone + "|C"});
    const RotationStepOutcome none = RunRotationStep(*registry_, [&] { return two; });
    EXPECT_FALSE(none.valuesWritten);
    // The monitors still show what they showed, and their records say so.
    EXPECT_EQ(State(), (TextLines{"active=1", "monitor picture", "2|" + a + "|N", "monitor picture",
                                  "2|" + a + "|N"}));
    EXPECT_EQ(Desktop("Wallpaper"), a);

    SetSchedule({a + "|N", gone + "|C"});
    RunRotationStep(*registry_, [] { return std::vector<Monitor>{{"P", 0, 0, 64, 48, true}}; });
    EXPECT_EQ(State(), (TextLines{"active=2"}));
}

// State files of older versions name bitmaps beside the pictures: still ours when they carry the
// tag.
TEST_F(RotationStep, BitmapMarkedBesideItsPictureByAnOlderStepIsStillDeleted) {
    const std::string old = TaggedBitmap(Work() / "SEA.bmp");
    SetSchedule({Picture("sun.bmp") + "|N"});
    SetState({"active=1", "delete file", old});
    RunRotationStep(*registry_);
    EXPECT_FALSE(FileExists(old));
    EXPECT_EQ(State(), TextLines{"active=1"});
}

TEST_F(RotationStep, StateWithoutActiveIndexOnlyDeletesTheMarkedBitmap) {
    const std::string marked = TaggedBitmap(Bitmaps() / "old.bmp");
    SetSchedule({"/nowhere/x.bmp|N"});
    for (const TextLines& state : {TextLines{"", "delete file", marked}, TextLines{}}) {
        SetState(state);
        RunRotationStep(*registry_);
        EXPECT_EQ(State(), state);
        EXPECT_EQ(Desktop("Wallpaper"), std::nullopt);
    }
    EXPECT_FALSE(FileExists(marked));
}

// A hand-edited mark never takes a user's file: only a .bmp name holding our tagged bitmap goes.
TEST_F(RotationStep, OnlyOurBitmapsAreEverDeletedThroughTheMark) {
    const std::string photo = Picture("holiday.jpg"), own = Picture("own.bmp");
    SetSchedule({Picture("sun.bmp") + "|N"});
    for (const std::string& marked : {photo, own}) {
        SCOPED_TRACE(marked);
        SetState({"active=1", "delete file", marked});
        RunRotationStep(*registry_);
        EXPECT_TRUE(FileExists(marked));
        EXPECT_EQ(State(), TextLines{"active=1"});
    }
}

// Each failure ends the step where it happens: what was done before stays done, the state file and
// the desktop values stay as they were, and the error names what was wrong.
// The desktop still shows the marked bitmap: it stays too.
TEST_F(RotationStep, FailuresLeaveStateAndDesktopAsTheyWere) {
    struct Case {
        const char* name;
        TextLines schedule;
        std::string named;
    };
    const Case cases[] = {
        {"index past the end", {"/x/a.bmp|N", "/x/b.bmp|N", "/x/c.bmp|N"}, "5"},
        {"index zero", {"/x/a.bmp|N"}, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string marked = TaggedBitmap(Bitmaps() / "marked.bmp");
        const TextLines state{c.schedule.size() == 3 ? "active=5" : "active=0", "delete file",
                              marked};
        SetSchedule(c.schedule);
        SetState(state);
        try {
            RunRotationStep(*registry_);
            ADD_FAILURE() << "the step succeeded";
        } catch (const Error& error) {
            EXPECT_NE(UserText(error).find(c.named), std::string::npos) << UserText(error);
        }
        EXPECT_EQ(State(), state);
        EXPECT_EQ(Desktop("Wallpaper"), std::nullopt);
        EXPECT_TRUE(FileExists(marked));
    }
}

// The pictures' drive is not mounted at this logon: nothing prepares, and the desktop keeps the
// picture it shows, its bitmaps with it; only the state moves on, by one line. The next step that
// shows a picture removes them.
TEST_F(RotationStep, WhenNothingPreparesTheShownBitmapsStay) {
    const std::string shown = TaggedBitmap(Bitmaps() / "shown.bmp");
    const std::string forMonitor = TaggedBitmap(Bitmaps() / "shown-800x600.bmp");
    registry_->WriteString(RegistryRoot::CurrentUser, kDesktopKey, "Wallpaper", shown);
    const fs::path gone = Work() / "unmounted";
    SetSchedule({(gone / "a.jpg").string() + "|B", (gone / "b.jpg").string() + "|C"});
    SetState(FormatStateLines(2, shown, {forMonitor}));
    const RotationStepOutcome outcome = RunRotationStep(*registry_);
    EXPECT_EQ(outcome.passedOver.size(), 2u);
    EXPECT_FALSE(outcome.valuesWritten);
    EXPECT_EQ(State(), FormatStateLines(1, shown, {forMonitor}));
    EXPECT_EQ(Desktop("Wallpaper"), shown);
    EXPECT_EQ(BitmapNames(), (std::vector<std::string>{"shown-800x600.bmp", "shown.bmp"}));

    const std::string sun = Picture("sun.bmp");
    SetSchedule({sun + "|N"});
    EXPECT_TRUE(RunRotationStep(*registry_).passedOver.empty());
    EXPECT_EQ(Desktop("Wallpaper"), sun);
    EXPECT_EQ(State(), TextLines{"active=1"});
    EXPECT_EQ(BitmapNames(), std::vector<std::string>{});
}

TEST_F(RotationStep, MissingStoredResolutionFailsBeforeAnythingIsTouched) {
    const std::string marked = TaggedBitmap(Bitmaps() / "marked.bmp");
    SetSchedule({"/x/a.bmp|N"});
    SetState({"active=1", "delete file", marked});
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
// what was ours, keeps what the user put there since, and applies the same line again. A bitmap
// of ours goes only once the new one is recorded, so that one takes the next free name.
TEST_F(RotationStep, StepAfterAnInterruptedOneRemovesWhatItHadBegun) {
    const std::string sea = Picture("SEA.jpg"), sky = Picture("sky.jpg");
    const std::string seaBitmap = BitmapOf(sea);
    const std::string seaName = fs::path(seaBitmap).filename().string();
    const std::string tagged = test::ReadBytes(TaggedBitmap(Work() / "tagged.bmp"));
    fs::remove(Work() / "tagged.bmp");
    const std::string userBitmap = test::ReadBytes(Picture("user.bmp"));
    fs::remove(Work() / "user.bmp");
    const std::string secondName = seaName.substr(0, seaName.size() - 4) + ".2.bmp";
    struct Case {
        const char* moment;
        std::map<std::string, std::string> left;  // file name in the bitmaps folder -> contents
        std::string applied;                      // the bitmap the next step makes
        bool userBitmapStays = false;
    };
    const Case cases[] = {
        {"name announced, nothing written", {}, seaBitmap},
        {"bitmap half written", {{"." + seaName + ".tmp-123", "BM half"}}, seaBitmap},
        {"bitmap written, not yet recorded",
         {{seaName, tagged}},
         (Bitmaps() / secondName).string()},
        {"another file at the announced name since",
         {{seaName, userBitmap}},
         (Bitmaps() / secondName).string(),
         true},
    };
    const std::vector<std::string> pictures = test::FolderNames(Work());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        SetSchedule({sea + "|C", sky + "|N"});
        SetState({"active=1", "pending file", seaBitmap});
        for (const auto& [name, bytes] : c.left) {
            test::WriteBytes(Bitmaps() / name, bytes);
        }

        RunRotationStep(*registry_);
        EXPECT_EQ(State(), (TextLines{"active=2", "delete file", c.applied}));
        EXPECT_EQ(Desktop("Wallpaper"), c.applied);
        std::vector<std::string> expected{fs::path(c.applied).filename().string()};
        if (c.userBitmapStays) {
            expected.push_back(seaName);
            EXPECT_EQ(test::ReadBytes(seaBitmap), userBitmap);
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(BitmapNames(), expected);
        EXPECT_EQ(test::FolderNames(Work()), pictures);
        fs::remove(c.applied);
        fs::remove(seaBitmap);
    }
}

// A write that fails (a full disk; a size limit works even for root) leaves nothing behind,
// whichever of the two writes fails. The bitmap is the picture's preparation: its line is passed
// over like an unreadable picture's. The state file is the step's own: the step fails with it as
// it was.
TEST_F(RotationStep, WriteThatFailsLeavesNothingBehind) {
    const std::string sea = Picture("SEA.jpg", 300, 200);
    struct Case {
        std::uint64_t limit;
        std::string named;
        bool stepFails;
        TextLines stateAfter;
    };
    const std::string gone = (Bitmaps() / "gone.bmp").string();
    const TextLines state = {"active=1", "pending file", gone};
    const Case cases[] = {
        {16, "Lumora.ini", true, state},
        {4096, GeneratedBitmapName(sea), false, {"active=1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        SetSchedule({sea + "|C"});
        SetState(state);
        const std::vector<std::string> before = test::FolderNames(Work());
        std::string reported;
        bool failed = false;
        {
            test::FileSizeLimit full(c.limit);
            try {
                const RotationStepOutcome outcome = RunRotationStep(*registry_);
                ASSERT_EQ(outcome.passedOver.size(), 1u);
                reported = UserText(outcome.passedOver[0].reason);
                EXPECT_FALSE(outcome.valuesWritten);
            } catch (const Error& error) {
                failed = true;
                reported = UserText(error);
            }
        }
        EXPECT_EQ(failed, c.stepFails);
        EXPECT_NE(reported.find(c.named), std::string::npos) << reported;
        EXPECT_EQ(State(), c.stateAfter);
        EXPECT_EQ(test::FolderNames(Work()), before);
        EXPECT_TRUE(BitmapNames().empty());
        EXPECT_EQ(test::FolderNames(StatePath().parent_path()),
                  (std::vector<std::string>{"Lumora.ini", "LumoraPics.ini"}));
        EXPECT_EQ(Desktop("Wallpaper"), std::nullopt);
    }
}

// A picture that cannot be prepared is passed over, never retried for good: the step applies the
// next line that prepares, at most once round the schedule, and the state moves past every line
// passed over. A missing picture comes round again in its turn.
TEST_F(RotationStep, PicturesThatCannotBePreparedArePassedOver) {
    const std::string good = Picture("good.jpg"), shown = Picture("shown.bmp");
    const std::string missingJpeg = (Work() / "missing.jpg").string();
    const std::string missingBitmap = (Work() / "moved.bmp").string();
    test::WriteBytes(Work() / "damaged.jpg", "not a picture");
    const std::string damaged = (Work() / "damaged.jpg").string();
    struct Case {
        const char* name;
        TextLines schedule;
        std::int32_t active;
        std::vector<std::int32_t> passedOver;
        std::optional<std::string> wallpaper;  // nothing: no line prepares, nothing written
        std::string stateAfter;
    };
    const Case cases[] = {
        {"a gone JPEG", {missingJpeg + "|C", good + "|B"}, 1, {1}, BitmapOf(good), "active=1"},
        {"a damaged one, then a moved bitmap placed N",
         {good + "|C", damaged + "|B", missingBitmap + "|N", shown + "|N"},
         2,
         {2, 3},
         shown,
         "active=1"},
        {"round the end of the schedule",
         {good + "|S", missingJpeg + "|C", damaged + "|C"},
         2,
         {2, 3},
         BitmapOf(good),
         "active=2"},
        {"a line that names no picture", {"no bar here", shown + "|C"}, 1, {1}, shown, "active=1"},
        {"nothing prepares",
         {missingJpeg + "|C", damaged + "|B", missingBitmap + "|S"},
         2,
         {2, 3, 1},
         std::nullopt,
         "active=3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        registry_->DeleteValue(RegistryRoot::CurrentUser, kDesktopKey, "Wallpaper");
        SetSchedule(c.schedule);
        SetState({"active=" + std::to_string(c.active)});
        const RotationStepOutcome outcome = RunRotationStep(*registry_);
        std::vector<std::int32_t> lines;
        for (const PassedOverLine& skipped : outcome.passedOver) {
            lines.push_back(skipped.line);
            const std::string& named = c.schedule[static_cast<std::size_t>(skipped.line) - 1];
            const std::string path = named.substr(0, named.find('|'));
            const std::string reason = UserText(skipped.reason);
            EXPECT_NE(reason.find(path), std::string::npos) << reason;
        }
        EXPECT_EQ(lines, c.passedOver);
        EXPECT_EQ(outcome.valuesWritten, c.wallpaper.has_value());
        EXPECT_EQ(Desktop("Wallpaper"), c.wallpaper);
        EXPECT_EQ(State()[0], c.stateAfter);
        for (const auto& bitmap : BitmapNames()) {
            if (!c.wallpaper || fs::path(*c.wallpaper).filename() != bitmap) {
                ADD_FAILURE() << "left in the bitmaps folder: " << bitmap;
            }
        }
        fs::remove_all(Bitmaps());
    }
}

// Temporary files that killed writes of the state and schedule files left are swept by every step;
// names of any other pattern stay.
TEST_F(RotationStep, SweepsTheTemporariesOfKilledStateAndScheduleWrites) {
    SetSchedule({Picture("sun.bmp") + "|N"});
    SetState({"active=1"});
    const fs::path system = StatePath().parent_path();
    for (const char* name : {".Lumora.ini.tmp-123", ".LumoraPics.ini.tmp-4", ".Lumora.ini.tmp-x1",
                             "notes.txt", ".Other.ini.tmp-5"}) {
        test::WriteBytes(system / name, "left");
    }
    RunRotationStep(*registry_);
    EXPECT_EQ(test::FolderNames(system),
              (std::vector<std::string>{".Lumora.ini.tmp-x1", ".Other.ini.tmp-5", "Lumora.ini",
                                        "LumoraPics.ini", "notes.txt"}));
}

}  // namespace
}  // namespace lumora
