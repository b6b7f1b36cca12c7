#include "platform/desktop/AutostartEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/desktop/LogonSession.h"
#include "tests/support/DesktopServices.h"
#include "tests/support/ErrorExpectations.h"
#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

TEST(ExecArgumentTest, QuotesWhatTheDesktopEntryRulesReserve) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/usr/bin/lumora-logon", "/usr/bin/lumora-logon"},
        {"/home/a b/lumora-logon", "\"/home/a b/lumora-logon\""},
        {"/x/$HOME", "\"/x/\\$HOME\""},
        {"/x/100%", "/x/100%%"},
        {"/a\"b", "\"/a\\\"b\""},
        {"/a\\b", "\"/a\\\\b\""},
        {"/a`b`", "\"/a\\`b\\`\""},
        {"/it's", "\"/it's\""},
    };
    for (const auto& [argument, expected] : cases) {
        EXPECT_EQ(ExecArgument(argument), expected) << argument;
    }
}

class AutostartEntryTest : public test::TempPrefixTest {
protected:
    void SetRunValue(bool present, const fs::path& runner) {
        auto registry = OpenRegistry();
        if (present) {
            registry->WriteString(RegistryRoot::LocalMachine, kLogonRunKey, "Lumo4.exe",
                                  "/opt/lumo4");
        } else {
            registry->DeleteValue(RegistryRoot::LocalMachine, kLogonRunKey, "Lumo4.exe");
        }
        FollowRunKeyAtLogon(*registry, runner);
    }
    void SetRunValue(bool present) { SetRunValue(present, runner_); }

    // A runner path with every character a shell or the entry format treats specially.
    const fs::path runner_ = Work() / "my apps" / "100% \"new\" $x\\y `z` 'q'" / "lumora-logon";
};

// The session reads back the runner's path from Exec and TryExec, whatever it holds; once the
// runner is removed without the rotation switched off, the session passes the entry over.
TEST_F(AutostartEntryTest, FollowsTheRunKeyAndSurvivesGLibSplitting) {
    const fs::path entry = ConfigHome() / "autostart" / "lumora-logon.desktop";
    const std::vector<fs::path> runners = {
        runner_,
        Work() / "обои\tс табуляцией" / "lumora-logon ",  // a blank at the very end
    };
    for (const fs::path& runner : runners) {
        SCOPED_TRACE(runner.string());
        test::WriteBytes(runner, "#!/bin/sh\n");
        fs::permissions(runner, fs::perms::owner_all);
        SetRunValue(true, runner);
        ASSERT_TRUE(FileExists(entry));
        // Not the default prefix: the entry carries it.
        EXPECT_EQ(test::ExecLineArguments(entry),
                  (std::vector<std::string>{"env", "LUMORA_PREFIX=" + Prefix().string(),
                                            runner.string()}));
        if (test::ProgramAvailable("desktop-file-validate")) {
            const ProcessOutcome check = RunChildProcess({"desktop-file-validate", entry.string()});
            EXPECT_TRUE(check.Succeeded()) << check.output << check.errors;
        }
        // Some readers (KDE's) trim each line before they split it.
        EXPECT_EQ(test::ReadBytes(entry).find(" \n"), std::string::npos);
        EXPECT_TRUE(test::SessionWouldStart(entry));
        fs::remove(runner);
        EXPECT_FALSE(test::SessionWouldStart(entry));
        SetRunValue(false, runner);
        EXPECT_FALSE(fs::exists(entry));
    }
}

TEST_F(AutostartEntryTest, TheDefaultPrefixIsNotWrittenOut) {
    test::ScopedEnvironment environment;
    environment.Set("XDG_DATA_HOME", Work().string());
    environment.Set("LUMORA_PREFIX", (Work() / "lumora").string());
    SetRunValue(true);
    EXPECT_EQ(test::ExecLineArguments(AutostartEntryPath()),
              std::vector<std::string>{runner_.string()});
}

TEST_F(AutostartEntryTest, APathWithALineBreakIsRefusedByName) {
    test::ExpectErrorNaming([] { AutostartEntryText("/opt/a\nb/lumora-logon", std::nullopt); },
                            "/opt/a\nb/lumora-logon");
}

}  // namespace
}  // namespace lumora
