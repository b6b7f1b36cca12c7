#include "configurator/model/LumosetModel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/TextLines.h"
#include "imaging/BmpWriter.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "rotation/Settings.h"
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
    LumosetModelTest() : saved_(fs::current_path()) {
        fs::create_directories(Work() / "start");
        fs::create_directories(Work() / "bin" / "pics");
        WriteBmp(Work() / "bin" / "pics" / "fon.bmp", test::SolidBitmap(4, 4, 0, 0, 0));
        fs::current_path(Work() / "start");
        registry_->CreateKey(RegistryRoot::LocalMachine, kDisplaySettingsKey);
        SetDisplayValue("1024,768");
    }
    ~LumosetModelTest() override { fs::current_path(saved_); }

    void SetDisplayValue(std::string_view text) {
        registry_->WriteString(RegistryRoot::LocalMachine, kDisplaySettingsKey, "Resolution", text);
    }
    std::string Picture(const std::string& name, std::int32_t width, std::int32_t height) {
        const fs::path path = Work() / name;
        WriteBmp(path, test::SolidBitmap(width, height, 10, 20, 30));
        return path.string();
    }

    fs::path saved_;
    std::unique_ptr<Registry> registry_ = OpenRegistry();
    LumosetModel model_{Work() / "bin"};
};

TEST_F(LumosetModelTest, StartUpReadsTheSharedState) {
    model_.StartUp();
    EXPECT_EQ(model_.StartDirectory(), Work() / "start");
    EXPECT_EQ(model_.Target().width, 1024);
    EXPECT_EQ(model_.Target().height, 768);
    EXPECT_EQ(model_.WindowsDirectory(), WindowsDir().string());
    ASSERT_TRUE(model_.Background().has_value());
    EXPECT_EQ(model_.Background()->Size(), (PictureSize{4, 4}));
    EXPECT_EQ(model_.RotationOnAtStart(), false);
}

// The accept of the options dialog: which rule and which resolution item give which target.
TEST_F(LumosetModelTest, AcceptingTheOptionsSetsTheTarget) {
    const ResolutionItem current{};
    const ResolutionItem svga{PictureSize{800, 600}};
    const ResolutionItem sxga{PictureSize{1280, 1024}};
    struct Case {
        PlacementRule rule;
        std::optional<ResolutionItem> item;  // nothing: no item chosen
        const char* displayValue;
        TargetResolution target;
    };
    for (const Case& c : {
             Case{PlacementRule::AlwaysCenter, svga, "1024,768", {0, 768}},
             Case{PlacementRule::AlwaysTile, std::nullopt, "1024,768", {0, 768}},
             Case{PlacementRule::AlwaysStretch, current, "1024,768", {0, 768}},
             Case{PlacementRule::Best, svga, "1024,768", {800, 600}},
             Case{PlacementRule::ByResolution, sxga, "1024,768", {1280, 1024}},
             Case{PlacementRule::Best, std::nullopt, "1152,864", {1152, 864}},
             Case{PlacementRule::ByResolution, current, "640,480", {640, 480}},
         }) {
        model_.StartUp();
        SetDisplayValue(c.displayValue);
        model_.AcceptOptions(c.rule, c.item);
        const std::string item = c.item ? ResolutionItemText(*c.item) : "no item";
        EXPECT_EQ(model_.Target().width, c.target.width) << item;
        EXPECT_EQ(model_.Target().height, c.target.height) << item;
    }
}

TEST_F(LumosetModelTest, AcceptingWithAnUnreadableDisplayValueKeepsTheTarget) {
    model_.StartUp();
    SetDisplayValue("1280,");
    test::ExpectErrorNaming([&] { model_.AcceptOptions(PlacementRule::Best, ResolutionItem{}); },
                            "1280,");
    EXPECT_EQ(model_.Target().width, 1024);
    EXPECT_EQ(model_.Target().height, 768);
}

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

TEST_F(LumosetModelTest, RefusedPicturesLeaveTheListAsItWas) {
    model_.StartUp();
    test::WriteBytes(Work() / "broken.bmp", "BM not a bitmap");
    for (const std::string& path : {(Work() / "broken.bmp").string(), Work().string() + "/a|b.bmp",
                                    Work().string() + "/bad\xff.bmp"}) {
        EXPECT_THROW(model_.AddPicture(path, ""), Error) << path;
    }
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
    model_.Pictures().SetLetter({1}, "N");
    std::mt19937 random(7);
    ASSERT_TRUE(model_.EnableRotation(random));
    TextLines schedule = LoadTextLines(ScheduleFilePath(model_.WindowsDirectory()));
    std::sort(schedule.begin(), schedule.end());
    EXPECT_EQ(schedule, (TextLines{a + "|C", b + "|N"}));
    model_.DisableRotation();
    EXPECT_FALSE(FileExists(ScheduleFilePath(model_.WindowsDirectory())));
}

}  // namespace
}  // namespace lumora
