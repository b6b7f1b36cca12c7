/*
 * Tests the configurator model on a temporary prefix. StartUp reads the start folder, display
 * resolution, Windows directory, background and rotation state. SetChoice and AcceptOptions decide
 * the target and so each new entry's letter, while AddPicture and bulk-add runs fill the list.
 * Enable, Disable and the Accept methods write the schedule and rotation settings. A bulk add is
 * begun by StartBulkAdd, stepped by AddNextOfBulkAdd while BulkAddGoesOn, and closed by
 * EndBulkAdd; meanwhile the commands that wait for it are refused.
 */
#include "configurator/model/LumosetModel.h"
#include "platform/DisplayResolution.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/TextLines.h"
#include "configurator/model/InfoLine.h"
#include "configurator/model/PreviewPanel.h"
#include "imaging/BmpWriter.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "rotation/Settings.h"
#include "tests/support/DesktopServices.h"
#include "tests/support/ErrorExpectations.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

// The model started in a start folder, with the background picture in its program folder, on a
// temporary prefix whose display value is 1024,768.
class LumosetModelTest : public test::TempPrefixTest {
protected:
    // Members are built in declaration order, so saved_, registry_ and model_ exist before this
    // body runs. The working directory changes only afterwards, and StartUp, called by each test,
    // sees the start folder.
    LumosetModelTest() : saved_(fs::current_path()) {
        fs::create_directories(Work() / "start");
        fs::create_directories(Work() / "bin" / "pics");
        // A 4×4 picture under bin/pics, which StartUp reports as the background.
        WriteBmp(Work() / "bin" / "pics" / "fon.bmp", test::SolidBitmap(4, 4, 0, 0, 0));
        // The working directory is process-wide; the destructor restores it so later tests start
        // where they were.
        fs::current_path(Work() / "start");
        registry_->CreateKey(RegistryRoot::LocalMachine, kDisplaySettingsKey);
        SetDisplayValue("1024,768");
    }
    ~LumosetModelTest() override { fs::current_path(saved_); }

    // Writes the Resolution text that StartUp and AcceptOptions read as width,height.
    void SetDisplayValue(std::string_view text) {
        registry_->WriteString(RegistryRoot::LocalMachine, kDisplaySettingsKey, "Resolution", text);
    }
    // Writes a solid width × height bitmap into the work folder and returns its path as text for
    // the model's calls.
    std::string Picture(const std::string& name, std::int32_t width, std::int32_t height) {
        const fs::path path = Work() / name;
        WriteBmp(path, test::SolidBitmap(width, height, 10, 20, 30));
        return path.string();
    }

    fs::path saved_;
    std::unique_ptr<Registry> registry_ = OpenRegistry();
    LumosetModel model_{Work() / "bin"};
};

// After StartUp the target is the display value 1024×768, the start directory is the folder the
// fixture switched to, and the rotation is off on a fresh prefix.
TEST_F(LumosetModelTest, StartUpReadsTheSharedState) {
    model_.StartUp();
    EXPECT_EQ(model_.StartDirectory(), Work() / "start");
    EXPECT_EQ(model_.Target().width, 1024);
    EXPECT_EQ(model_.Target().height, 768);
    EXPECT_EQ(model_.WindowsDirectory(), WindowsDir().string());
    ASSERT_TRUE(model_.Background().has_value());
    EXPECT_EQ(model_.Background()->Size(), (PictureSize{4, 4}));
    EXPECT_EQ(model_.RotationOn(), false);
}

// The accept of the options dialog: which rule and which resolution item give which target.
TEST_F(LumosetModelTest, AcceptingTheOptionsSetsTheTarget) {
    // A default ResolutionItem stands for the current display value, read when the options are
    // accepted, not when StartUp ran.
    const ResolutionItem current{};
    const ResolutionItem svga{PictureSize{800, 600}};
    const ResolutionItem sxga{PictureSize{1280, 1024}};
    struct Case {
        PlacementRule rule;
        std::optional<ResolutionItem> item;  // nothing: no item chosen
        const char* displayValue;
        TargetResolution target;
    };
    // The three fixed rules set the target width to 0 and keep the height StartUp read, whatever
    // item is chosen. Best and ByResolution take the item's size, or the display value for the
    // current item or for no item. So "1152,864", written after StartUp, gives 1152×864.
    for (const Case& c : {
             Case{PlacementRule::AlwaysCenter, svga, "1024,768", {0, 768}},
             Case{PlacementRule::AlwaysTile, std::nullopt, "1024,768", {0, 768}},
             Case{PlacementRule::AlwaysStretch, current, "1024,768", {0, 768}},
             Case{PlacementRule::Best, svga, "1024,768", {800, 600}},
             Case{PlacementRule::ByResolution, sxga, "1024,768", {1280, 1024}},
             Case{PlacementRule::Best, std::nullopt, "1152,864", {1152, 864}},
             Case{PlacementRule::ByResolution, current, "640,480", {640, 480}},
         }) {
        // StartUp runs first in each round, so it reads the value the round before left; each
        // fixed-rule round follows a 1024,768 value.
        model_.StartUp();
        SetDisplayValue(c.displayValue);
        model_.AcceptOptions(c.rule, c.item);
        const std::string item = c.item ? ResolutionItemText(*c.item) : "no item";
        EXPECT_EQ(model_.Target().width, c.target.width) << item;
        EXPECT_EQ(model_.Target().height, c.target.height) << item;
    }
}

// A display value with no height makes AcceptOptions throw an error quoting it, and the target
// from StartUp stays.
TEST_F(LumosetModelTest, AcceptingWithAnUnreadableDisplayValueKeepsTheTarget) {
    model_.StartUp();
    SetDisplayValue("1280,");
    test::ExpectErrorNaming([&] { model_.AcceptOptions(PlacementRule::Best, ResolutionItem{}); },
                            "1280,");
    EXPECT_EQ(model_.Target().width, 1024);
    EXPECT_EQ(model_.Target().height, 768);
}

// Right after StartUp the target width is 1024, so a new entry gets "B" and its size. Once
// AlwaysTile is accepted, the width is 0 and the flag off, giving N and "0". Choosing Best without
// accepting keeps width 0, so the caller's fallback C is used.
TEST_F(LumosetModelTest, NewEntriesFollowTheChoiceAsItStands) {
    model_.StartUp();
    const std::string sea = Picture("sea.bmp", 640, 480);
    EXPECT_EQ(model_.AddPicture(sea, ""), (PictureEntry{sea, "B", "BMP", "640x480"}));
    model_.SetChoice({PlacementRule::AlwaysTile, false});
    model_.AcceptOptions(PlacementRule::AlwaysTile, std::nullopt);
    EXPECT_EQ(model_.AddPicture(sea, ""), (PictureEntry{sea, "N", "BMP", "0"}));
    model_.SetChoice({PlacementRule::Best, false});  // chosen, not accepted: the fallback stays
    EXPECT_EQ(model_.AddPicture(sea, "C"), (PictureEntry{sea, "C", "BMP", "0"}));
    EXPECT_EQ(model_.Pictures().Size(), 3u);
}

// A picture that cannot be read, a path containing the list separator "|" and a path that is not
// valid UTF-8 each throw, and none of them reaches the list.
TEST_F(LumosetModelTest, RefusedPicturesLeaveTheListAsItWas) {
    model_.StartUp();
    test::WriteBytes(Work() / "broken.bmp", "BM not a bitmap");
    for (const std::string& path : {(Work() / "broken.bmp").string(), Work().string() + "/a|b.bmp",
                                    Work().string() + "/bad\xff.bmp"}) {
        EXPECT_THROW(model_.AddPicture(path, ""), Error) << path;
    }
    // The error shows the invalid byte as the escaped text \xFF rather than the raw byte.
    test::ExpectErrorNaming([&] { model_.AddPicture(Work().string() + "/bad\xff.bmp", ""); },
                            "bad\\xFF.bmp");
    EXPECT_TRUE(model_.Pictures().Empty());
}

// The schedule Enable writes holds each entry's path and letter, whatever order it was shuffled to.
TEST_F(LumosetModelTest, EnableSchedulesTheListsPathsAndLetters) {
    model_.StartUp();
    model_.SetChoice({PlacementRule::AlwaysCenter, true});
    model_.AcceptOptions(PlacementRule::AlwaysCenter, std::nullopt);
    const std::string a = Picture("a.bmp", 8, 8);
    const std::string b = Picture("b.bmp", 6, 6);
    model_.AddPicture(a, "");
    model_.AddPicture(b, "");
    // SetLetter takes a set of row indexes; here only the second entry, b, is given N.
    model_.Pictures().SetLetter({1}, "N");
    std::mt19937 random(7);
    ASSERT_TRUE(model_.EnableRotation(random));
    // Schedule lines are path|letter, with no type or size, and are sorted because Enable shuffles
    // them.
    TextLines schedule = LoadTextLines(ScheduleFilePath(model_.WindowsDirectory()));
    std::sort(schedule.begin(), schedule.end());
    EXPECT_EQ(schedule, (TextLines{a + "|C", b + "|N"}));
    // Disable removes the schedule file Enable wrote.
    model_.DisableRotation();
    EXPECT_FALSE(FileExists(ScheduleFilePath(model_.WindowsDirectory())));
}

// «Смена обоев», the picture per monitor and the lock screen are rotation settings: kept while the
// rotation is off and stored by Enable, stored at once while it is on, read back by the next
// start-up, and gone with Disable.
TEST_F(LumosetModelTest, RotationSettingsAreStoredByEnableAndAtOnceWhileTheRotationIsOn) {
    // Reads a rotation value under the Lumora key of the local machine; no result means the value
    // is absent.
    const auto stored = [&](std::string_view name) {
        return registry_->ReadString(RegistryRoot::LocalMachine, kLumoraKey, name);
    };
    model_.StartUp();
    // A fresh prefix has no stored interval, which the model reports as 0.
    EXPECT_EQ(model_.IntervalMinutes(), 0);
    EXPECT_FALSE(model_.PerMonitor());
    model_.AcceptInterval(30);
    model_.AcceptPerMonitor(true);
    model_.AcceptLockScreen(true);
    EXPECT_EQ(model_.IntervalMinutes(), 30);
    EXPECT_TRUE(model_.PerMonitor());
    EXPECT_TRUE(model_.LockScreen());
    EXPECT_FALSE(stored(kIntervalValue));  // off: nothing to store it for yet
    EXPECT_FALSE(stored(kPerMonitorValue));
    EXPECT_FALSE(stored(kLockScreenValue));
    model_.AddPicture(Picture("a.bmp", 8, 8), "C");
    std::mt19937 random(7);
    ASSERT_TRUE(model_.EnableRotation(random));
    EXPECT_EQ(stored(kIntervalValue), "30");
    EXPECT_EQ(stored(kPerMonitorValue), "1");
    EXPECT_EQ(stored(kLockScreenValue), "1");
    // While the rotation is on, each Accept writes at once, and an interval of 0 or a false flag
    // removes the value instead of storing it.
    model_.AcceptInterval(0);
    model_.AcceptPerMonitor(false);
    model_.AcceptLockScreen(false);
    EXPECT_FALSE(stored(kIntervalValue));
    EXPECT_FALSE(stored(kPerMonitorValue));
    EXPECT_FALSE(stored(kLockScreenValue));
    model_.AcceptInterval(1440);
    model_.AcceptPerMonitor(true);
    model_.AcceptLockScreen(true);
    EXPECT_EQ(stored(kIntervalValue), "1440");

    // A second model on the same prefix reads the stored values back at StartUp.
    LumosetModel restarted{Work() / "bin"};
    restarted.StartUp();
    EXPECT_EQ(restarted.IntervalMinutes(), 1440);
    EXPECT_TRUE(restarted.PerMonitor());
    EXPECT_TRUE(restarted.LockScreen());
    // Disable removes the values. With the rotation off, later Accepts store nothing, so the whole
    // Lumora key is gone.
    restarted.DisableRotation();
    EXPECT_FALSE(stored(kIntervalValue));
    EXPECT_FALSE(stored(kPerMonitorValue));
    EXPECT_FALSE(stored(kLockScreenValue));
    restarted.AcceptInterval(5);
    restarted.AcceptPerMonitor(true);
    EXPECT_FALSE(stored(kIntervalValue));
    EXPECT_FALSE(registry_->KeyExists(RegistryRoot::LocalMachine, kLumoraKey));
}

// What waits for a bulk add: the list's and the rotation's commands and leaving; no run, no wait.
TEST_F(LumosetModelTest, CommandsThatWaitAreRefusedOnlyWhileABulkAddRuns) {
    using Command = LumosetCommand;
    // Pairs each command with whether it waits for a bulk add. While a run goes on, Allows must
    // refuse exactly those, and after EndBulkAdd it must allow all.
    const std::vector<std::pair<Command, bool>> waits{{Command::AddFile, true},
                                                      {Command::AddAll, true},
                                                      {Command::AddSelected, true},
                                                      {Command::RemoveCurrent, true},
                                                      {Command::RemoveSelected, true},
                                                      {Command::ClearList, true},
                                                      {Command::LoadList, true},
                                                      {Command::SaveList, false},
                                                      {Command::SetPlacement, false},
                                                      {Command::Preview, false},
                                                      {Command::Demonstration, false},
                                                      {Command::Enable, true},
                                                      {Command::Disable, true},
                                                      {Command::Options, false},
                                                      {Command::Exit, true}};
    model_.StartUp();
    ASSERT_TRUE(model_.StartBulkAdd({Picture("a.bmp", 2, 2)}, AddCommand::AddAll));
    for (const auto& [command, waitsForRun] : waits) {
        EXPECT_EQ(WaitsForBulkAdd(command), waitsForRun) << static_cast<int>(command);
        EXPECT_EQ(model_.Allows(command), !waitsForRun) << static_cast<int>(command);
    }
    model_.EndBulkAdd();
    for (const auto& [command, waitsForRun] : waits) {
        EXPECT_TRUE(model_.Allows(command)) << static_cast<int>(command);
    }
}

// A run adds the files listed when it started, with its command's fallback letter; while it goes
// on, no other run starts and no double-click adds: an addition never comes in between.
TEST_F(LumosetModelTest, ABulkAddRunsAloneAndAddsItsFilesInOrder) {
    // Best is chosen but AlwaysTile is accepted, so the target width is 0 and entries take the
    // command's fallback letter.
    model_.StartUp();
    model_.SetChoice({PlacementRule::Best, false});
    model_.AcceptOptions(PlacementRule::AlwaysTile, std::nullopt);
    const std::string a = Picture("a.bmp", 2, 2);
    const std::string b = Picture("b.bmp", 2, 2);
    // An empty file list starts no run.
    EXPECT_FALSE(model_.StartBulkAdd({}, AddCommand::AddSelected));
    EXPECT_FALSE(model_.BulkAdding());
    ASSERT_TRUE(model_.StartBulkAdd({a, b}, AddCommand::AddSelected));
    EXPECT_EQ(model_.BulkAddSize(), 2u);
    // While a run goes on, a second start of either command and a single AddFile are refused, and
    // the queued count stays 2.
    EXPECT_FALSE(model_.StartBulkAdd({b}, AddCommand::AddAll));
    EXPECT_FALSE(model_.StartBulkAdd({b}, AddCommand::AddSelected));
    EXPECT_FALSE(model_.AddFile(b));
    EXPECT_EQ(model_.BulkAddSize(), 2u);
    while (model_.BulkAddGoesOn()) {
        model_.AddNextOfBulkAdd();
    }
    // Once the files are used up BulkAddGoesOn is false, yet the run still counts as adding until
    // EndBulkAdd, which returns false because no close was asked.
    model_.AddNextOfBulkAdd();  // nothing left: nothing added
    EXPECT_TRUE(model_.BulkAdding());
    EXPECT_FALSE(model_.EndBulkAdd());
    EXPECT_FALSE(model_.BulkAdding());
    // AddSelected runs give C as their fallback, while a plain AddFile afterwards gives an empty
    // letter; an empty path is refused.
    EXPECT_EQ(model_.Pictures().Entries(),
              (std::vector<PictureEntry>{{a, "C", "BMP", "0"}, {b, "C", "BMP", "0"}}));
    EXPECT_FALSE(model_.AddFile(""));
    EXPECT_TRUE(model_.AddFile(a));
    EXPECT_EQ(model_.Pictures().At(2).letter, "");
}

// Cancelling stops the run before its next file; closing as well, and the run's end says to close.
// A refused file ends the adding too.
TEST_F(LumosetModelTest, CancelsAndRefusedFilesEndTheRunsAdding) {
    model_.StartUp();
    const std::string a = Picture("a.bmp", 2, 2);
    const std::string b = Picture("b.bmp", 2, 2);
    test::WriteBytes(Work() / "broken.bmp", "BM not a bitmap");
    const std::string broken = (Work() / "broken.bmp").string();
    struct Case {
        const char* name;
        std::vector<std::string> files;
        bool close;
        std::size_t addedBeforeCancel;
        std::size_t added;
        bool fails;
    };
    // The loop cancels once the list reaches addedBeforeCancel entries. 9 is never reached, so the
    // refused round ends only through the broken file, which throws and stops the run after one
    // entry.
    for (const Case& c : {Case{"cancel", {a, b, a}, false, 1, 1, false},
                          Case{"close", {a, b, a}, true, 2, 2, false},
                          Case{"refused", {a, broken, b}, false, 9, 1, true}}) {
        // The same model serves all three rounds, so the list is cleared first, and each round
        // starts a new run because the last one ended.
        model_.Pictures().Clear();
        ASSERT_TRUE(model_.StartBulkAdd(c.files, AddCommand::AddAll)) << c.name;
        bool failed = false;
        while (model_.BulkAddGoesOn()) {
            // The error is caught so the loop can go on asking BulkAddGoesOn, which must then be
            // false.
            try {
                model_.AddNextOfBulkAdd();
            } catch (const Error&) {
                failed = true;
            }
            if (model_.Pictures().Size() == c.addedBeforeCancel) {
                model_.CancelBulkAdd(c.close);
            }
        }
        EXPECT_EQ(failed, c.fails) << c.name;
        EXPECT_EQ(model_.Pictures().Size(), c.added) << c.name;
        // EndBulkAdd reports true only when the cancel asked to close.
        EXPECT_EQ(model_.EndBulkAdd(), c.close) << c.name;
    }
}

// Enable switches the rotation on before it shows the first picture: a desktop that refuses it
// leaves the rotation on. An empty list switches nothing.
TEST_F(LumosetModelTest, SwitchingOnShowsTheFirstPictureOnceTheRotationIsOn) {
    model_.StartUp();
    std::mt19937 random(7);
    // With an empty list SwitchRotationOn does nothing and returns false.
    EXPECT_FALSE(model_.SwitchRotationOn(random));
    EXPECT_EQ(model_.RotationOn(), false);
    model_.AddPicture(Picture("a.bmp", 8, 8), "");
    // An unknown LUMORA_DESKTOP makes showing the first picture fail with an error naming it. The
    // rotation is already on and its state file written, so Disable is still needed to switch it
    // off.
    test::ScopedEnvironment environment;  // a desktop no bridge knows
    environment.Set("LUMORA_DESKTOP", "amiga");
    test::ExpectErrorNaming([&] { model_.SwitchRotationOn(random); }, "amiga");
    EXPECT_EQ(model_.RotationOn(), true);
    EXPECT_TRUE(FileExists(StateFilePath(model_.WindowsDirectory())));
    model_.DisableRotation();
    EXPECT_EQ(model_.RotationOn(), false);
}

// Which files and entries the preview panel shows, and what it leaves as it was.
TEST_F(LumosetModelTest, PreviewsShowPicturesAndNoPictureForOtherFilesAndGoneEntries) {
    model_.StartUp();
    // The 3×2 bitmap in the program folder is the thumbnail shown when there is no picture.
    WriteBmp(Work() / "bin" / "not.bmp", test::SolidBitmap(3, 2, 255, 0, 255));
    const std::string sea = Picture("sea.bmp", 640, 480);
    const std::string gone = Picture("gone.bmp", 8, 8);
    test::WriteBytes(Work() / "notes.txt", "text");
    model_.SetChoice({PlacementRule::AlwaysCenter, false});
    model_.AcceptOptions(PlacementRule::AlwaysCenter, std::nullopt);
    model_.AddPicture(sea, "");
    model_.AddPicture(gone, "");
    // The second entry's file is deleted after adding, so previewing it finds nothing.
    fs::remove(gone);

    // A non-picture file and an empty path both show the no-picture thumbnail and text, with the
    // thumbnail disabled.
    for (const std::string& other : {(Work() / "notes.txt").string(), std::string()}) {
        const PanelView shown = PreviewFile(model_, other);
        EXPECT_EQ(shown.thumbnail.Size(), (PictureSize{3, 2})) << other;
        EXPECT_EQ(shown.infoLine, std::string(kNoPictureText)) << other;
        EXPECT_EQ(shown.thumbnailEnabled, false) << other;
    }
    const PanelView file = PreviewFile(model_, sea);
    // 921.654 bytes is 640 × 480 × 3 = 921,600 plus 54, with dots grouping the thousands.
    EXPECT_EQ(file.infoLine, "640x480  стандарт  921.654 Байт");
    EXPECT_EQ(file.thumbnailEnabled, true);
    // Previewing a file does not touch the list, so the entry added with the flag off keeps size
    // text 0.
    EXPECT_EQ(model_.Pictures().At(0).sizeText, "0");

    const PanelView entry = PreviewEntry(model_, 0);
    EXPECT_EQ(entry.infoLine, "640x480  стандарт  921.654 Байт");
    EXPECT_EQ(entry.thumbnailEnabled, true);
    // Previewing an entry fills in its size text from the picture it opened.
    EXPECT_EQ(model_.Pictures().At(0).sizeText, "640x480");
    const PanelView goneEntry = PreviewEntry(model_, 1);
    EXPECT_EQ(goneEntry.thumbnail.Size(), (PictureSize{3, 2}));
    // For a vanished entry, the info line and thumbnail state come back empty, leaving the panel
    // as it was, and its size text stays 0.
    EXPECT_EQ(goneEntry.infoLine, std::nullopt);
    EXPECT_EQ(goneEntry.thumbnailEnabled, std::nullopt);
    EXPECT_EQ(model_.Pictures().At(1).sizeText, "0");
}

}  // namespace
}  // namespace lumora
