#include "rotation/ManualSteps.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "common/TextLines.h"
#include "imaging/BmpReader.h"
#include "messages/UserMessages.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "rotation/GeneratedBitmap.h"
#include "rotation/MonitorBitmaps.h"
#include "rotation/Settings.h"
#include "rotation/StateFile.h"
#include "tests/support/ErrorExpectations.h"
#include "tests/support/RotationPrefix.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

class ManualSteps : public test::RotationPrefixTest {
protected:
    std::optional<std::string> Wallpaper() const { return Desktop("Wallpaper"); }
    std::vector<std::string> BitmapNames() const {
        return fs::exists(Bitmaps()) ? test::FolderNames(Bitmaps()) : std::vector<std::string>{};
    }
};

// Back one picture and forward again, through a schedule that has pictures the step passes over:
// going back passes them over backwards, and the state always names the line after the one shown,
// so that a step forward shows the current picture again.
TEST_F(ManualSteps, PreviousGoesBackPassingOverWhatCannotBeShown) {
    const std::string a = Picture("a.bmp"), c = Picture("c.bmp"), d = Picture("d.bmp");
    const std::string gone = (Work() / "gone.jpg").string();
    SetSchedule({a + "|N", gone + "|C", c + "|N", d + "|N"});
    SetState({"active=1"});  // d shown
    struct Case {
        bool back;
        std::string shown;
        std::string stateAfter;
        std::vector<std::int32_t> passedOver;
    };
    const Case cases[] = {
        {true, c, "active=4", {}},  {true, a, "active=2", {2}},  {true, d, "active=1", {}},
        {false, a, "active=2", {}}, {false, c, "active=4", {2}},
    };
    for (const auto& step : cases) {
        SCOPED_TRACE((step.back ? "back to " : "on to ") + step.shown);
        const ShownStep shown =
            step.back ? StepBackAndShow(*registry_) : StepAndShow(*registry_, WhenPaused::Act);
        std::vector<std::int32_t> lines;
        for (const PassedOverLine& skipped : shown.step.passedOver) {
            lines.push_back(skipped.line);
        }
        EXPECT_EQ(lines, step.passedOver);
        EXPECT_EQ(Wallpaper(), step.shown);
        EXPECT_EQ(State(), TextLines{step.stateAfter});
    }
}

// When no earlier picture can be shown, the desktop and the state stay as they were.
TEST_F(ManualSteps, PreviousWithNothingToShowChangesNothing) {
    const std::string shown = Picture("shown.bmp");
    registry_->WriteString(RegistryRoot::CurrentUser, kDesktopKey, "Wallpaper", shown);
    const fs::path gone = Work() / "unmounted";
    SetSchedule({(gone / "a.jpg").string() + "|B", (gone / "b.jpg").string() + "|C"});
    SetState({"active=2"});
    const ShownStep step = StepBackAndShow(*registry_);
    EXPECT_EQ(step.step.passedOver.size(), 2u);
    EXPECT_FALSE(step.step.valuesWritten);
    EXPECT_EQ(Wallpaper(), shown);
    EXPECT_EQ(State(), TextLines{"active=2"});
}

// A generated bitmap shown by going back is removed like any other once the next picture is
// shown; the user's pictures are never touched.
TEST_F(ManualSteps, BitmapsOfPicturesShownByGoingBackGoTheUsualWay) {
    const std::string sea = Picture("sea.jpg"), sky = Picture("sky.jpg", 100, 20);
    const std::string own = Picture("own.bmp");
    SetSchedule({sea + "|C", sky + "|B", own + "|N"});
    SetState({"active=1"});
    StepAndShow(*registry_, WhenPaused::Act);  // sea
    StepAndShow(*registry_, WhenPaused::Act);  // sky
    StepBackAndShow(*registry_);               // sea again
    EXPECT_EQ(BitmapNames().size(), 1u);
    EXPECT_EQ(ReadDeleteMark(State()), Wallpaper());
    EXPECT_EQ(State()[0], "active=2");
    StepBackAndShow(*registry_);  // own, shown as it is
    EXPECT_EQ(Wallpaper(), own);
    EXPECT_EQ(State(), TextLines{"active=1"});
    EXPECT_EQ(BitmapNames(), std::vector<std::string>{});
    EXPECT_EQ(test::FolderNames(Work()),
              (std::vector<std::string>{"own.bmp", "sea.jpg", "sky.jpg"}));
}

// While paused the timer's step changes nothing; a step the user asks for is taken and the pause
// stays.
TEST_F(ManualSteps, APauseHoldsTheTimersStepButNotTheUsers) {
    const std::string a = Picture("a.bmp"), b = Picture("b.bmp");
    SetSchedule({a + "|N", b + "|N"});
    SetState({"active=1"});
    SetRotationPaused(*registry_, true);
    EXPECT_TRUE(ReadPaused(*registry_));
    EXPECT_TRUE(StepAndShow(*registry_, WhenPaused::Hold).held);
    EXPECT_EQ(State(), TextLines{"active=1"});
    EXPECT_EQ(Wallpaper(), std::nullopt);

    const ShownStep asked = StepAndShow(*registry_, WhenPaused::Act);
    EXPECT_FALSE(asked.held);
    EXPECT_EQ(Wallpaper(), a);
    EXPECT_TRUE(ReadPaused(*registry_));

    SetRotationPaused(*registry_, false);
    EXPECT_FALSE(StepAndShow(*registry_, WhenPaused::Hold).held);
    EXPECT_EQ(Wallpaper(), b);
    EXPECT_EQ(State(), TextLines{"active=1"});
}

// Monitors changed: the current «Лучший вид» picture is composed again for them, its old bitmaps
// go, and the state keeps its place and its time, which the interval counts from. A picture that
// is gone by then leaves everything as it was.
TEST_F(ManualSteps, ReshowComposesTheCurrentPictureForTheMonitorsAsTheyAre) {
    const std::string sky = Picture("sky.jpg", 100, 20), sea = Picture("sea.bmp");
    SetSchedule({sea + "|N", sky + "|B"});
    SetState({"active=2"});
    std::vector<Monitor> monitors = {{"A", 0, 0, 64, 48, true}};
    const MonitorSource session = [&] { return monitors; };
    StepAndShow(*registry_, WhenPaused::Act, session);
    const std::string before = Wallpaper().value();
    EXPECT_EQ(State(), (TextLines{"active=1", "delete file", before}));

    const fs::file_time_type changed = fs::last_write_time(StatePath()) - std::chrono::hours(1);
    fs::last_write_time(StatePath(), changed);
    monitors = {{"A", 0, 0, 64, 48, true}, {"B", 64, 0, 24, 40}};
    const ShownStep again = ReshowCurrent(*registry_, session);
    EXPECT_TRUE(again.step.valuesWritten);
    EXPECT_EQ(fs::last_write_time(StatePath()), changed);
    const std::string main = Wallpaper().value();
    const std::string portrait = MonitorBitmapPath(main, {24, 40});
    EXPECT_EQ(State(), (TextLines{"active=1", "delete file", main, "pending file", portrait}));
    EXPECT_EQ(ReadBmp(portrait).Size(), (PictureSize{24, 40}));
    std::vector<std::string> expected{fs::path(main).filename(), fs::path(portrait).filename()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(BitmapNames(), expected);

    fs::remove(sky);
    const TextLines state = State();
    test::ExpectErrorNamingFile([&] { ReshowCurrent(*registry_, session); }, sky);
    EXPECT_EQ(State(), state);
    EXPECT_EQ(Wallpaper(), main);
    EXPECT_EQ(BitmapNames(), expected);
}

// With the rotation off every change refuses, and a state file that names no line is called
// damaged, by its name; nothing is written.
TEST_F(ManualSteps, RefusesWhenTheRotationIsOffOrItsStateDamaged) {
    const std::vector<std::function<void()>> changes = {
        [&] { StepAndShow(*registry_, WhenPaused::Act); },
        [&] { StepBackAndShow(*registry_); },
        [&] { ReshowCurrent(*registry_); },
        [&] { SetRotationPaused(*registry_, true); },
    };
    for (const auto& change : changes) {
        test::ExpectError(change, ErrorKind::RotationOff, {});
    }
    EXPECT_FALSE(ReadPaused(*registry_));
    EXPECT_FALSE(fs::exists(StatePath()));

    SetSchedule({Picture("a.bmp") + "|N"});
    for (const TextLines& state : {TextLines{}, TextLines{"active=abc"}, TextLines{"count=1"}}) {
        SetState(state);
        for (std::size_t i = 0; i < 3; ++i) {
            const std::optional<Error> error = test::CaughtError(changes[i]);
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->Kind(), ErrorKind::StateFileDamaged);
            EXPECT_NE(UserText(*error).find(StatePath().string()), std::string::npos);
        }
        EXPECT_EQ(State(), state);
        EXPECT_EQ(Wallpaper(), std::nullopt);
    }
}

}  // namespace
}  // namespace lumora
