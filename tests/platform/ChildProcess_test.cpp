#include "platform/ChildProcess.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Whether a process of the group still runs. Ended members awaiting their parent's wait (zombies)
// do not count: what was left behind is reaped by init, whenever that comes to it.
bool GroupRuns(pid_t group) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream file(entry.path() / "stat");
        std::string stat;
        if (!std::getline(file, stat)) {
            continue;
        }
        // "pid (name) state ppid pgrp ...", where the name may hold blanks and parentheses.
        const std::size_t nameEnd = stat.rfind(')');
        if (nameEnd == std::string::npos) {
            continue;
        }
        std::istringstream fields(stat.substr(nameEnd + 1));
        char state = 0;
        pid_t parent = 0;
        pid_t processGroup = 0;
        fields >> state >> parent >> processGroup;
        if (fields && processGroup == group && state != 'Z' && state != 'X') {
            return true;
        }
    }
    return false;
}

// A killed process is gone a moment after the signal, not at once.
bool GroupEndsSoon(pid_t group) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (!GroupRuns(group)) {
            return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

// However a program treats its output, the limit stops it and whatever it started in its process
// group, and what it wrote until then is kept. The programs would outlive the test's patience by
// far, so a limit that does not hold shows as a failure rather than as a hang.
TEST(ChildProcessTest, TheTimeLimitStopsTheWholeGroupWhateverBecomesOfItsOutput) {
    struct Case {
        std::string description;
        std::string script;  // after it has written its process group's number and "before"
    };
    const std::vector<Case> cases = {
        {"keeps its output open", "sleep 60"},
        {"sends its output elsewhere", "exec >/dev/null 2>&1; sleep 60"},
        {"closes its output, waiting for a child of its own", "exec >&- 2>&-; sleep 60 & wait"},
    };
    for (const auto& [description, script] : cases) {
        SCOPED_TRACE(description);
        test::ScopedTempDir folder;
        const fs::path groupFile = folder.Path() / "group";
        const auto started = std::chrono::steady_clock::now();
        const ProcessOutcome outcome = RunChildProcess(
            {"/bin/sh", "-c",
             "echo $$ > '" + groupFile.string() + "'; echo before; echo warning >&2; " + script},
            300ms);
        EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
        EXPECT_TRUE(outcome.started);
        EXPECT_TRUE(outcome.timedOut);
        EXPECT_FALSE(outcome.Succeeded());
        EXPECT_EQ(outcome.exitCode, -1);
        EXPECT_EQ(outcome.signal, SIGKILL);
        EXPECT_EQ(outcome.output, "before\n");
        EXPECT_EQ(outcome.errors, "warning\n");

        const pid_t group = std::stoi(test::ReadBytes(groupFile));
        EXPECT_TRUE(GroupEndsSoon(group)) << "process group " << group;
    }
}

}  // namespace
}  // namespace lumora
