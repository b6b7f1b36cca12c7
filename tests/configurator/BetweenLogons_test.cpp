// The toolbar's «Назад», «Дальше» and «Пауза»: the rotation between logons from the window, as
// lumora does it from the command line.
#include <gtest/gtest.h>

#include "common/TextLines.h"
#include "platform/Files.h"
#include "rotation/Settings.h"
#include "rotation/StateFile.h"
#include "tests/configurator/LumosetTest.h"

namespace lumora::test {
namespace {

class BetweenLogons : public LumosetTest {
protected:
    std::filesystem::path StatePath() { return StateFilePath(Model().WindowsDirectory()); }
    std::optional<std::string> Wallpaper() {
        return Reg().ReadString(RegistryRoot::CurrentUser, kDesktopKey, "Wallpaper");
    }
    // The rotation on over three tiled pictures, each its own wallpaper, in the order shown.
    std::vector<std::string> EnableThree() {
        Click(Of<QToolButton>("optionsButton"));
        Click(Opt<QRadioButton>("alwaysTile"));
        Click(Opt<QToolButton>("acceptButton"));
        for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
            Picture(name, 8, 6);
            DoubleClickFile(name);
        }
        Click(Of<QToolButton>("enableButton"));
        std::vector<std::string> order;
        for (const std::string& line :
             LoadTextLines(ScheduleFilePath(Model().WindowsDirectory()))) {
            order.push_back(line.substr(0, line.find('|')));
        }
        return order;
    }
};

// Off, the buttons wait; on, «Дальше» and «Назад» walk the schedule both ways, and «Пауза» holds
// the logons, shown in its caption and the title, until pressed again.
TEST_F(BetweenLogons, NextPreviousAndPauseFromTheToolbar) {
    StartProgram();
    for (const char* name : {"previousButton", "nextButton", "pauseButton"}) {
        EXPECT_FALSE(Of<QToolButton>(name)->isEnabled()) << name;
    }
    const std::vector<std::string> order = EnableThree();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(Wallpaper(), order[0]);
    Click(Of<QToolButton>("nextButton"));
    EXPECT_EQ(Wallpaper(), order[1]);
    Click(Of<QToolButton>("previousButton"));
    Click(Of<QToolButton>("previousButton"));
    EXPECT_EQ(Wallpaper(), order[2]);  // round the start of the schedule
    EXPECT_EQ(LoadTextLines(StatePath()), TextLines{"active=1"});

    QToolButton* pause = Of<QToolButton>("pauseButton");
    EXPECT_EQ(pause->text(), "Пауза");
    Click(pause);
    EXPECT_TRUE(ReadPaused(Reg()));
    EXPECT_EQ(pause->text(), "Продолжить");
    EXPECT_TRUE(Main().windowTitle().endsWith(" (пауза)")) << Main().windowTitle().toStdString();
    Click(Of<QToolButton>("nextButton"));  // asked for: shown, and the pause stays
    EXPECT_EQ(Wallpaper(), order[0]);
    EXPECT_TRUE(ReadPaused(Reg()));
    Click(pause);
    EXPECT_FALSE(ReadPaused(Reg()));
    EXPECT_EQ(pause->text(), "Пауза");
    EXPECT_FALSE(Main().windowTitle().contains("пауза"));

    Click(pause);
    Click(Of<QToolButton>("disableButton"));
    for (const char* name : {"previousButton", "nextButton", "pauseButton"}) {
        EXPECT_FALSE(Of<QToolButton>(name)->isEnabled()) << name;
    }
    EXPECT_EQ(pause->text(), "Пауза");
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("\n").toStdString();
}

// A pause set from the command line shows when lumoset starts.
TEST_F(BetweenLogons, APauseSetElsewhereShowsAtStart) {
    WriteStoredResolution(Reg(), 64, 48);
    const std::string a = Picture("a.bmp", 8, 6);
    SaveTextLines(Prefix() / "windows" / "System" / "LumoraPics.ini", {a + "|N"});
    SaveTextLines(Prefix() / "windows" / "System" / "Lumora.ini", {"active=1"});
    WritePaused(Reg(), true);
    StartProgram();
    EXPECT_EQ(Of<QToolButton>("pauseButton")->text(), "Продолжить");
    EXPECT_TRUE(Main().windowTitle().endsWith(" (пауза)"));
    EXPECT_TRUE(Of<QToolButton>("nextButton")->isEnabled());
}

}  // namespace
}  // namespace lumora::test
