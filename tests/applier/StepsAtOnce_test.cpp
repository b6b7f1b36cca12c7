// Steps started at the same moment (two logons of one user, a logon while lumoset switches the
// rotation on or off) take turns: real lumo4 processes in pairs, and Enable and Disable started
// beside them, never skip a line, never apply one twice, and leave no file the state does not name.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/TextLines.h"
#include "rotation/StateFile.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"

extern char** environ;

namespace lumora {
namespace {

namespace fs = std::filesystem;

class StepsAtOnce : public test::TempPrefixTest {
protected:
    struct Run {
        pid_t pid = -1;
        fs::path errors;
    };
    struct Ended {
        int status = -1;
        std::string errors;
    };

    StepsAtOnce() {
        // Pictures that take a moment to prepare, so that two steps overlap: JPEGs to decode and
        // «Лучший вид» compositions, each a bitmap of its own.
        for (int i = 0; i < 5; ++i) {
            const std::string name = "p" + std::to_string(i);
            entries_.push_back(test::WritePatternPicture(Work() / (name + ".jpg"), 400, 300) +
                               (i % 2 == 0 ? "|B" : "|C"));
        }
        entries_.push_back(test::WritePatternPicture(Work() / "p5.bmp", 300, 200) + "|B");
    }

    Run Start(const std::string& program, const std::vector<std::string>& arguments) {
        Run run;
        run.errors = Work() / ("errors-" + std::to_string(++started_) + ".txt");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, run.errors.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&run.pid, program.c_str(), &actions, nullptr, argv.data(), environ),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        return run;
    }
    Run StartStep() { return Start(std::string(LUMORA_BIN_DIR) + "/lumo4", {}); }
    Run StartSwitch(bool on) {
        std::vector<std::string> arguments{on ? "on" : "off"};
        if (on) {
            arguments.insert(arguments.end(), entries_.begin(), entries_.end());
        }
        return Start(std::string(LUMORA_BIN_DIR) + "/../tests/rotation_switch", arguments);
    }
    static Ended Wait(const Run& run) {
        int status = 0;
        EXPECT_EQ(::waitpid(run.pid, &status, 0), run.pid);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::ReadBytes(run.errors)};
    }

    fs::path StatePath() const { return WindowsDir() / "System" / "Lumora.ini"; }
    std::optional<std::int32_t> Active() const {
        if (!fs::exists(StatePath())) {
            return std::nullopt;
        }
        return ReadActiveIndex(LoadTextLines(StatePath()));
    }
    std::int32_t After(std::int32_t line) const {
        return line == static_cast<std::int32_t>(entries_.size()) ? 1 : line + 1;
    }

    // Every bitmap in the prefix is named by the state file (as the delete mark or pending), none
    // is left when the rotation is off, and no temporary file of a write is left anywhere.
    void ExpectNothingUnnamed() const {
        std::set<std::string> named;
        if (fs::exists(StatePath())) {
            const TextLines state = LoadTextLines(StatePath());
            if (const auto mark = ReadDeleteMark(state)) {
                named.insert(*mark);
            }
            for (const std::string& pending : ReadPendingBitmaps(state)) {
                named.insert(pending);
            }
        }
        for (const auto& entry : fs::recursive_directory_iterator(Prefix())) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << entry.path();
            if (entry.path().parent_path() == Prefix() / "bitmaps") {
                EXPECT_TRUE(named.contains(entry.path().string())) << entry.path() << " unnamed";
            }
        }
    }

    std::vector<std::string> entries_;
    int started_ = 0;
};

TEST_F(StepsAtOnce, TwoStepsAtOnceTakeTurns) {
    ASSERT_EQ(Wait(StartSwitch(true)).status, 0);
    std::int32_t expected = Active().value();
    for (int pair = 0; pair < 50; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair));
        const Run first = StartStep(), second = StartStep();
        for (const Ended& ended : {Wait(first), Wait(second)}) {
            EXPECT_EQ(ended.status, 0) << ended.errors;
        }
        // Each applied its own line: the state moved on by two.
        expected = After(After(expected));
        ASSERT_EQ(Active(), expected);
        ExpectNothingUnnamed();
    }
    EXPECT_FALSE(fs::exists(Prefix() / "lumo4.log")) << test::ReadBytes(Prefix() / "lumo4.log");
}

// Enable and Disable started with a step: the step runs wholly before or after them. A step after
// Disable, or before Enable, finds the rotation off and says so; nothing else fails.
TEST_F(StepsAtOnce, EnableAndDisableBesideAStepTakeTurnsWithIt) {
    for (int round = 0; round < 50; ++round) {
        const bool on = round % 2 == 0;
        SCOPED_TRACE("round " + std::to_string(round) + (on ? " on" : " off"));
        const Run step = StartStep(), switching = StartSwitch(on);
        const Ended stepEnded = Wait(step), switchEnded = Wait(switching);
        EXPECT_EQ(switchEnded.status, 0) << switchEnded.errors;
        ASSERT_TRUE(stepEnded.status == 0 || stepEnded.status == 1) << stepEnded.errors;
        if (on) {
            // Enable names line 2 next; a step after it applied line 2 and names line 3.
            EXPECT_EQ(Active(), stepEnded.status == 0 ? 3 : 2) << stepEnded.errors;
        } else {
            EXPECT_FALSE(Active().has_value());
            EXPECT_FALSE(fs::exists(WindowsDir() / "System" / "LumoraPics.ini"));
        }
        if (stepEnded.status == 1) {
            // The rotation was off when it ran: its settings are gone with it.
            EXPECT_NE(stepEnded.errors.find("Resolution1"), std::string::npos) << stepEnded.errors;
        }
        ExpectNothingUnnamed();
        if (!on && fs::exists(Prefix() / "bitmaps")) {
            EXPECT_TRUE(fs::is_empty(Prefix() / "bitmaps"));
        }
    }
}

}  // namespace
}  // namespace lumora
