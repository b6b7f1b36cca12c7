// lumo4 itself, as a logon or a user starts it: its exit status and the report a user can find
// afterwards.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "common/TextLines.h"
#include "platform/Registry.h"
#include "rotation/GeneratedBitmap.h"
#include "rotation/Settings.h"
#include "tests/support/RotationPrefix.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

class Lumo4Program : public test::RotationPrefixTest {
protected:
    std::vector<std::string> BitmapNames() const {
        return fs::exists(Bitmaps()) ? test::FolderNames(Bitmaps()) : std::vector<std::string>{};
    }
    std::string BitmapOf(const std::string& source) const {
        return (Bitmaps() / GeneratedBitmapName(source)).string();
    }

    // Runs lumo4 with the test's environment, `prefix` put before the command (env settings).
    int Run(const std::string& prefix = "") {
        const std::string command = prefix + " \"" + LUMORA_BIN_DIR + "/lumo4\" 2>\"" +
                                    (Work() / "stderr.txt").string() + "\"";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Stderr() const { return test::ReadBytes(Work() / "stderr.txt"); }
    std::string FirstStderrLine() const {
        const std::string text = Stderr();
        return text.substr(0, text.find('\n'));
    }
};

TEST_F(Lumo4Program, ReportsFailureByExitStatusStderrAndLog) {
    SetSchedule({"/x/a.bmp|N"});
    SetState({""});
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(State(), TextLines{""});

    SetState({"active=abc"});
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(Stderr().find("abc"), std::string::npos);
    const std::string log = test::ReadBytes(Prefix() / "lumo4.log");
    EXPECT_NE(log.find("abc"), std::string::npos) << log;
}

// A picture passed over fails the run (the logon runner notifies its first line), while the next
// picture becomes the wallpaper and the state moves past both.
TEST_F(Lumo4Program, PassedOverPictureIsReportedAndTheNextOneApplied) {
    const std::string missing = (Work() / "missing.jpg").string(), sun = Picture("sun.bmp");
    SetSchedule({missing + "|C", sun + "|N"});
    SetState({"active=1"});
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(FirstStderrLine().find(missing), std::string::npos) << Stderr();
    EXPECT_NE(test::ReadBytes(Prefix() / "lumo4.log").find(missing), std::string::npos);
    EXPECT_EQ(Desktop("Wallpaper"), sun);
    EXPECT_EQ(State(), TextLines{"active=1"});
}

// The report is in the user's language: English for any but Russian, Russian under a C locale.
// What is stored does not change with it.
TEST_F(Lumo4Program, ReportsInTheUsersLanguage) {
    const std::string missing = (Work() / "missing.jpg").string(), sun = Picture("sun.bmp");
    SetSchedule({missing + "|C", sun + "|N"});
    const std::string only = "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES";
    // The system's reason is in the user's language too.
    const std::string english =
        "The picture of schedule line 1 was passed over: Cannot open the "
        "file \"" +
        missing + "\": no such file or folder";
    const std::string russian =
        "Картинка строки 1 расписания пропущена: Не удаётся открыть файл \"" + missing +
        "\": нет такого файла или папки";
    const struct {
        std::string environment;
        std::string line;
    } cases[] = {
        {"env LANGUAGE=en", english},
        {only + " LANG=de_DE.UTF-8", english},
        {only + " LANG=C.UTF-8", russian},
        {only + " LANG=ru_RU.UTF-8", russian},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        fs::remove(Prefix() / "lumo4.log");
        SetState({"active=1"});
        EXPECT_EQ(Run(c.environment), 1);
        EXPECT_EQ(FirstStderrLine(), c.line) << Stderr();
        EXPECT_NE(test::ReadBytes(Prefix() / "lumo4.log").find(c.line), std::string::npos);
        EXPECT_EQ(State(), TextLines{"active=1"});
        EXPECT_EQ(Desktop("Wallpaper"), sun);
    }
}

// From ssh, a text console or cron there is no desktop to show the picture on: the step is still
// complete. A session whose desktop cannot be driven is an error naming what is missing.
TEST_F(Lumo4Program, WithoutAGraphicalSessionACompleteStepSucceeds) {
    const std::string sun = Picture("sun.bmp");
    SetSchedule({sun + "|N"});
    const std::string bare =
        "env -i PATH=/usr/bin:/bin LUMORA_PREFIX=\"" + Prefix().string() + "\"";
    struct Case {
        std::string environment;
        int status;
        const char* said;
    };
    const Case cases[] = {
        {bare, 0, "следующем входе"},
        {bare + " XDG_CURRENT_DESKTOP=i3", 1, "DISPLAY"},
        {bare + " XDG_CURRENT_DESKTOP=LXDE DISPLAY=:97", 1, "\"LXDE\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        SetState({"active=1"});
        EXPECT_EQ(Run(c.environment), c.status);
        EXPECT_EQ(Desktop("Wallpaper"), sun);
        EXPECT_EQ(State(), TextLines{"active=1"});
        const std::string said = Stderr();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

// A FIFO, a folder or a device in a picture's place cannot hang the step (at logon the runner
// would stop it, and every later logon would wait on the same line): each is passed over at once as
// not a regular file, and the next line is shown. Every line of the report carries its time in the
// log.
TEST_F(Lumo4Program, WhatIsNoPictureFileIsPassedOverAtOnce) {
    const fs::path fifo = Work() / "x.jpg", fifoBitmap = Work() / "x.bmp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(fifoBitmap.c_str(), 0644), 0);
    fs::create_directory(Work() / "folder.jpg");
    fs::create_symlink("/dev/zero", Work() / "zero.jpg");  // a device
    const std::string sun = Picture("sun.bmp");
    SetSchedule({fifo.string() + "|C", fifo.string() + "|B", fifoBitmap.string() + "|B",
                 (Work() / "folder.jpg").string() + "|C", (Work() / "zero.jpg").string() + "|B",
                 sun + "|N"});
    SetState({"active=1"});
    EXPECT_EQ(Run("timeout 60"), 1) << Stderr();
    const std::string said = Stderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 5) << said;
    std::size_t notRegular = 0;
    for (std::size_t at = 0; (at = said.find("это не обычный файл", at)) != std::string::npos;
         ++at) {
        ++notRegular;
    }
    EXPECT_EQ(notRegular, 5u) << said;
    EXPECT_EQ(Desktop("Wallpaper"), sun);
    EXPECT_EQ(State(), TextLines{"active=1"});
    const TextLines log = LoadTextLines(Prefix() / "lumo4.log");
    EXPECT_EQ(log.size(), 5u);
    for (const std::string& line : log) {
        EXPECT_TRUE(std::regex_search(line, std::regex(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d )")))
            << line;
    }
}

// The rotation's own files are read within a limit: a state file far larger than any a program
// writes is refused with its name and size before it is read, and a value a report echoes (an index
// of a hundred thousand digits) is cut to a readable length. A schedule of a million lines works.
TEST_F(Lumo4Program, OwnFilesAreReadWithinALimitAndValuesShownShort) {
    const std::string sun = Picture("sun.bmp");
    SetSchedule({sun + "|N"});
    const std::string huge = "active=" + std::string(5'000'000, '7') + "\r\n";
    test::WriteBytes(StatePath(), huge);
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(Stderr().find("\"" + StatePath().string() + "\""), std::string::npos) << Stderr();
    EXPECT_NE(Stderr().find(std::to_string(huge.size())), std::string::npos) << Stderr();
    EXPECT_LT(Stderr().size(), 1000u);

    test::WriteBytes(StatePath(), "active=" + std::string(100'000, '7') + "\r\n");
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(Stderr().find("7777…"), std::string::npos) << Stderr();
    EXPECT_LT(Stderr().size(), 1000u);
    EXPECT_LT(test::ReadBytes(Prefix() / "lumo4.log").size(), 2000u);

    std::string schedule;
    for (int line = 1; line < 1'000'000; ++line) {
        schedule += "/pictures/holidays/picture-" + std::to_string(line) + ".jpg|B\r\n";
    }
    schedule += sun + "|N\r\n";
    test::WriteBytes(WindowsDir() / "System" / "LumoraPics.ini", schedule);
    SetState({"active=1000000"});
    EXPECT_EQ(Run(), 0) << Stderr();
    EXPECT_EQ(Desktop("Wallpaper"), sun);
    EXPECT_EQ(State(), TextLines{"active=1"});
}

// Many picture folders are not the user's to write (system wallpapers, shares, cards): a user who
// is not root rotates pictures from a root-owned folder, and nothing is written there.
TEST_F(Lumo4Program, PicturesInAFolderTheUserCannotWriteRotate) {
    if (std::system("command -v setpriv >/dev/null") != 0) {
        GTEST_SKIP() << "setpriv is not installed";
    }
    const fs::path system = Work() / "backgrounds";
    fs::create_directories(system);
    const std::string sea = test::WritePatternPicture(system / "sea.jpg", 40, 30);
    const std::string sky = test::WritePatternPicture(system / "sky.jpg", 30, 40);
    SetSchedule({sea + "|B", sky + "|C"});
    SetState({"active=1"});
    // The user owns the prefix, root the pictures; every folder on the way may be passed.
    for (const fs::path& folder : {Work(), Prefix().parent_path(), system}) {
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    }
    ASSERT_EQ(std::system(("chown -R 65534:65534 \"" + Prefix().string() + "\"").c_str()), 0);
    const std::string asUser = "setpriv --reuid=65534 --regid=65534 --clear-groups";
    for (const std::string& shown : {BitmapOf(sea), BitmapOf(sky)}) {
        SCOPED_TRACE(shown);
        EXPECT_EQ(Run(asUser), 0) << Stderr();
        EXPECT_EQ(Desktop("Wallpaper"), shown);
        EXPECT_EQ(BitmapNames(), std::vector<std::string>{fs::path(shown).filename()});
    }
    EXPECT_EQ(test::FolderNames(system), (std::vector<std::string>{"sea.jpg", "sky.jpg"}));
    EXPECT_EQ(State()[0], "active=1");
}

}  // namespace
}  // namespace lumora
