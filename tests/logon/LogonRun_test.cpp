#include "logon/LogonRun.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/TextLines.h"
#include "configurator/model/RotationActivation.h"
#include "imaging/BmpWriter.h"
#include "messages/UserMessages.h"
#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/desktop/AutostartEntry.h"
#include "platform/desktop/LogonSession.h"
#include "rotation/DesktopWallpaper.h"
#include "rotation/ScheduleLine.h"
#include "rotation/Settings.h"
#include "rotation/StateFile.h"
#include "tests/support/DesktopServices.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kBinDir = LUMORA_BIN_DIR;

class LogonRunTest : public test::TempPrefixTest {
protected:
    void SetRunValues(const std::vector<std::pair<std::string, std::string>>& values) {
        auto registry = OpenRegistry();
        for (const auto& [name, data] : values) {
            registry->WriteString(RegistryRoot::LocalMachine, kLogonRunKey, name, data);
        }
    }
    fs::path Script(const std::string& name, const std::string& body) {
        const fs::path path = Work() / name;
        test::WriteBytes(path, "#!/bin/sh\n" + body);
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }
    // A picture of one colour, 4 x 4.
    fs::path Picture(const std::string& name, std::uint8_t blue, std::uint8_t green,
                     std::uint8_t red) {
        RasterBitmap bitmap(4, 4);
        bitmap.Fill(0, 0, 4, 4, blue, green, red);
        const fs::path path = Work() / name;
        WriteBmp(path, bitmap);
        return path;
    }
    test::ScopedEnvironment environment_;
};

TEST_F(LogonRunTest, RunValuesAreCommandLinesAsWindowsReadsThem) {
    const fs::path spaced = Script("my tool", "exit 0\n");
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {spaced.string(), {spaced.string()}},  // an unquoted path with a space that exists
        {"\"/opt/my app/run\" --quiet  now", {"/opt/my app/run", "--quiet", "now"}},
        {"/usr/bin/lumo4", {"/usr/bin/lumo4"}},
        {"  /bin/echo a b ", {"/bin/echo", "a", "b"}},
        {"", {}},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(RunValueCommand(value), expected) << value;
    }
}

TEST_F(LogonRunTest, EachFailingProgramIsReportedWithItsFirstErrorLine) {
    const fs::path failing =
        Script("failing tool", "echo 'first line' >&2\necho second >&2\nexit 3\n");
    const fs::path marker = Script("marker", "echo \"$" + std::string(kLogonRunnerVariable) +
                                                 "\" > \"" + (Work() / "seen").string() + "\"\n");
    SetRunValues({{"A", failing.string()},
                  {"B", "/nonexistent/program"},
                  {"C", "sleep 30"},
                  // Sends its output elsewhere: the limit holds all the same.
                  {"C2", Script("quiet", "exec >/dev/null 2>&1\nsleep 60\n").string()},
                  {"D", marker.string()},
                  // Ends at once, leaving a daemon that holds its output: it has not failed.
                  {"D2", Script("starts a daemon", "sleep 5 &\nexit 0\n").string()},
                  {"E", ""}});
    const auto failures = RunLogonPrograms(*OpenRegistry(), 300ms);
    ASSERT_EQ(failures.size(), 4u);
    EXPECT_EQ(failures[0].program, failing.string());
    EXPECT_EQ(UserText(failures[0].reason), "first line");
    EXPECT_EQ(failures[1].program, "/nonexistent/program");
    EXPECT_EQ(failures[1].reason.Kind(), ErrorKind::ProgramNotStarted);
    EXPECT_EQ(failures[1].reason.Arguments(), std::vector<std::string>{"/nonexistent/program"});
    EXPECT_EQ(failures[2].program, "sleep 30");
    EXPECT_EQ(failures[2].reason.Kind(), ErrorKind::ProgramTimedOut);
    EXPECT_EQ(failures[3].program, (Work() / "quiet").string());
    EXPECT_EQ(failures[3].reason.Kind(), ErrorKind::ProgramTimedOut);
    // The programs know who started them.
    EXPECT_EQ(test::ReadBytes(Work() / "seen"), "1\n");
}

// The way a session logs on: Enable in a fresh prefix writes the autostart entry; its Exec line,
// run with nothing but HOME, DISPLAY and DBUS_SESSION_BUS_ADDRESS, advances the rotation, changes
// the root window and stays until the X server goes; Disable removes the entry.
TEST_F(LogonRunTest, SimulatedLogonAdvancesTheRotationAndChangesTheScreen) {
    auto display = test::StartVirtualDisplay(16, 12);
    if (!display) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    environment_.Set("DISPLAY", display->name);
    environment_.Set("LUMORA_DESKTOP", "x11");

    const std::map<std::string, std::uint32_t> colours = {
        {Picture("red.bmp", 0, 0, 255).string(), 0xFF0000},
        {Picture("blue.bmp", 255, 0, 0).string(), 0x0000FF}};
    std::vector<ScheduleSource> entries;
    for (const auto& [path, colour] : colours) {
        entries.push_back({path, "C"});
    }
    auto registry = OpenRegistry();
    const std::string windows = ReadWindowsDirectory(*registry);
    const ActivationContext context{*registry, windows, kBinDir, {16, 12}};
    std::mt19937 random(7);
    ASSERT_TRUE(EnableRotation(entries, context, random));
    ASSERT_TRUE(ApplyDesktopWallpaper(*registry));  // what lumoset does after Enable
    const TextLines schedule = LoadTextLines(ScheduleFilePath(windows));
    const auto centre = [&] { return test::ReadRootWindow(display->name).pixels[6 * 16 + 8]; };
    EXPECT_EQ(centre(), colours.at(ParseScheduleLine(schedule[0]).path));

    const fs::path entry = ConfigHome() / "autostart" / "lumora-logon.desktop";
    ASSERT_TRUE(FileExists(entry));
    const auto exec = test::ExecLineArguments(entry);
    ASSERT_FALSE(exec.empty());
    EXPECT_EQ(fs::path(exec.back()), kBinDir / "lumora-logon");

    std::vector<std::string> session = {"env", "-i", "HOME=" + Work().string(),
                                        "DISPLAY=" + display->name};
    auto bus = test::StartSessionBus({});
    if (bus) {
        session.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus->address);
    }
    session.insert(session.end(), exec.begin(), exec.end());
    // With the rotation on the runner stays in the session, and leaves with it.
    const fs::path log = Work() / "logon.txt";
    test::RunningProgram logon(session, log);
    ASSERT_TRUE(logon.Started());
    EXPECT_TRUE(test::Eventually(
        [&] { return LoadTextLines(StateFilePath(windows)).front() == "active=1"; }, 30s));
    EXPECT_TRUE(test::Eventually(
        [&] { return centre() == colours.at(ParseScheduleLine(schedule[1]).path); }, 30s));
    display.reset();
    EXPECT_EQ(logon.Exit(30s), 0) << test::ReadBytes(log);

    DisableRotation(context);
    EXPECT_FALSE(fs::exists(entry));
}

// lumo4 started by hand shows the picture of its step; started by the runner it leaves that to the
// runner, which shows the desktop values once every Run program has ended.
TEST_F(LogonRunTest, TheApplierShowsItsPictureUnlessTheRunnerStartedIt) {
    auto display = test::StartVirtualDisplay(16, 12);
    if (!display) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    environment_.Set("DISPLAY", display->name);
    environment_.Set("LUMORA_DESKTOP", "x11");
    auto registry = OpenRegistry();
    const std::string windows = ReadWindowsDirectory(*registry);
    WriteStoredResolution(*registry, 16, 12);
    SaveTextLines(ScheduleFilePath(windows),
                  {FormatScheduleLine(Picture("red.bmp", 0, 0, 255).string(), "C"),
                   FormatScheduleLine(Picture("blue.bmp", 255, 0, 0).string(), "C")});
    const auto centre = [&] { return test::ReadRootWindow(display->name).pixels[6 * 16 + 8]; };

    SaveTextLines(StateFilePath(windows), {"active=1"});
    EXPECT_TRUE(RunChildProcess({(kBinDir / "lumo4").string()}).Succeeded());
    EXPECT_EQ(centre(), 0xFF0000u);

    EXPECT_TRUE(RunChildProcess({(kBinDir / "lumo4").string()}, std::nullopt,
                                {std::string(kLogonRunnerVariable) + "=1"})
                    .Succeeded());
    EXPECT_EQ(LoadTextLines(StateFilePath(windows)).front(), "active=1");  // the step was done
    EXPECT_EQ(centre(), 0xFF0000u);                                        // but not shown
}

// A failing lumo4 at logon (its schedule names a deleted picture) gives one notification, caught by
// a stand-in notification service on a private bus, and a line in the log; the picture after the
// deleted one is shown all the same.
TEST_F(LogonRunTest, AFailingApplierGivesOneNotification) {
    auto bus = test::StartSessionBus({});
    if (!bus) {
        GTEST_SKIP() << "dbus-daemon is not installed";
    }
    environment_.Set("DBUS_SESSION_BUS_ADDRESS", bus->address);
    const fs::path notifications = Work() / "notifications.txt";
    auto recorder =
        test::StartAndAwaitFirstLine({(kBinDir / ".." / "tests" / "dbus_stand_in").string(),
                                      "notifications", notifications.string()});
    ASSERT_TRUE(recorder);

    auto registry = OpenRegistry();
    const std::string windows = ReadWindowsDirectory(*registry);
    const fs::path deleted = Work() / "deleted.jpg";
    WriteStoredResolution(*registry, 16, 12);
    const std::string next = test::WritePatternPicture(Work() / "next.bmp", 8, 8);
    SaveTextLines(ScheduleFilePath(windows),
                  {FormatScheduleLine(deleted.string(), "C"), FormatScheduleLine(next, "N")});
    SaveTextLines(StateFilePath(windows), {"active=1"});
    SetRunValues({{"Lumo4.exe", (kBinDir / "lumo4").string()}});

    const ProcessOutcome logon = RunChildProcess({(kBinDir / "lumora-logon").string()}, 60s);
    EXPECT_EQ(logon.exitCode, 1);
    const std::string recorded = test::ReadBytes(notifications);
    EXPECT_EQ(std::count(recorded.begin(), recorded.end(), '\n'), 1) << recorded;
    EXPECT_NE(recorded.find((kBinDir / "lumo4").string()), std::string::npos) << recorded;
    EXPECT_NE(recorded.find(deleted.string()), std::string::npos) << recorded;
    EXPECT_NE(test::ReadBytes(Prefix() / "logon.log").find(deleted.string()), std::string::npos);
    EXPECT_EQ(registry->ReadString(RegistryRoot::CurrentUser, kDesktopKey, "Wallpaper"), next);
}

// lumora-logon reports a failing Run program in the user's language: English for any language but
// Russian, Russian under a C locale. An empty variable names no language and passes the choice on.
TEST_F(LogonRunTest, TheRunnerReportsInTheUsersLanguage) {
    // Nothing of the developer's session: no notification, no wallpaper of theirs changed.
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "DBUS_SESSION_BUS_ADDRESS"}) {
        environment_.Set(name, std::nullopt);
    }
    const fs::path failing = Script("failing", "exit 3\n");
    SetRunValues({{"A", failing.string()}});
    const std::vector<std::string> unset = {"LANGUAGE=", "LC_ALL=", "LC_MESSAGES="};
    const auto with = [&](const std::string& lang) {
        std::vector<std::string> environment = unset;
        environment.push_back("LANG=" + lang);
        return environment;
    };
    const std::string english =
        "A startup program failed: \"" + failing.string() + "\": exit code 3";
    const std::string russian = "Программа автозапуска завершилась с ошибкой: \"" +
                                failing.string() + "\": код завершения 3";
    const struct {
        std::vector<std::string> environment;
        std::string line;
    } cases[] = {
        {{"LANGUAGE=en"}, english},
        {with("de_DE.UTF-8"), english},
        {with("C.UTF-8"), russian},
        {with("ru_RU.UTF-8"), russian},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment.back());
        const ProcessOutcome logon =
            RunChildProcess({(kBinDir / "lumora-logon").string()}, 60s, c.environment);
        EXPECT_EQ(logon.exitCode, 1);
        EXPECT_EQ(logon.errors.substr(0, logon.errors.find('\n')), c.line) << logon.errors;
    }
}

}  // namespace
}  // namespace lumora
