// lumora as a user runs it between logons: the next and the previous picture, a pause that holds
// lumo4, the status a script reads, two commands at once, and what it says when it cannot act.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/TextLines.h"
#include "platform/Registry.h"
#include "rotation/Settings.h"
#include "rotation/StateFile.h"
#include "tests/support/RotationPrefix.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"

extern char** environ;

namespace lumora {
namespace {

namespace fs = std::filesystem;

class LumoraProgram : public test::RotationPrefixTest {
protected:
    struct Outcome {
        int status = -1;
        std::string out;
        std::string err;
    };

    // Runs a program of the build with the test's environment, in English unless `environment`
    // says otherwise.
    Outcome Run(const std::string& program, const std::string& arguments,
                const std::string& environment = "env LANGUAGE=en") const {
        const fs::path out = Work() / "out.txt", err = Work() / "err.txt";
        const std::string command = environment + " \"" + std::string(LUMORA_BIN_DIR) + "/" +
                                    program + "\" " + arguments + " >\"" + out.string() +
                                    "\" 2>\"" + err.string() + "\"";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::ReadBytes(out),
                test::ReadBytes(err)};
    }
    Outcome Lumora(const std::string& arguments) const { return Run("lumora", arguments); }

    // The value of one line of `lumora status`.
    std::optional<std::string> StatusFact(const std::string& fact) const {
        const Outcome outcome = Lumora("status");
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        const std::string prefix = fact + ": ";
        for (const std::string& line : LoadTextLinesFromText(outcome.out)) {
            if (line.starts_with(prefix)) {
                return line.substr(prefix.size());
            }
        }
        return std::nullopt;
    }
    static TextLines LoadTextLinesFromText(const std::string& text) {
        TextLines lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1) {
            lines.push_back(text.substr(start, end - start));
        }
        return lines;
    }
};

// Forward through the wrap and back through it again: after each command the desktop shows the
// picture, the state names the line after it, and the status tells both. Back then forward returns
// to the same picture.
TEST_F(LumoraProgram, NextAndPreviousWalkTheScheduleBothWaysAcrossTheWrap) {
    const std::string a = Picture("a.bmp"), b = Picture("b.bmp"), c = Picture("c.bmp");
    SetSchedule({a + "|N", b + "|C", c + "|S"});
    SetState({"active=2"});  // as Enable leaves it: a shown
    struct Case {
        std::string command;
        std::string shown;
        std::string letter;
        std::string next;
        std::string state;
    };
    const Case cases[] = {
        {"next", b, "C", c, "active=3"},     {"next", c, "S", a, "active=1"},
        {"next", a, "N", b, "active=2"},     {"previous", c, "S", a, "active=1"},
        {"previous", b, "C", c, "active=3"}, {"previous", a, "N", b, "active=2"},
        {"previous", c, "S", a, "active=1"}, {"next", a, "N", b, "active=2"},
        {"next", b, "C", c, "active=3"},
    };
    for (const auto& step : cases) {
        SCOPED_TRACE(step.command + " to " + step.shown);
        const Outcome outcome = Lumora(step.command);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(Desktop("Wallpaper"), step.shown);
        EXPECT_EQ(State(), TextLines{step.state});
        EXPECT_EQ(StatusFact("picture"), step.shown);
        EXPECT_EQ(StatusFact("placement"), step.letter);
        EXPECT_EQ(StatusFact("next"), step.next);
    }
}

// Paused, a logon's lumo4 leaves the picture and the state alone and says nothing; `next` asked
// for still acts and the pause stays; after `resume` lumo4 moves on again.
TEST_F(LumoraProgram, APauseHoldsLogonsUntilResumed) {
    const std::string a = Picture("a.bmp"), b = Picture("b.bmp");
    SetSchedule({a + "|N", b + "|N"});
    SetState({"active=1"});
    EXPECT_EQ(StatusFact("paused"), "no");
    EXPECT_EQ(Lumora("pause").status, 0);
    EXPECT_EQ(StatusFact("paused"), "yes");
    EXPECT_EQ(StatusFact("next change"), "none while paused");

    const Outcome held = Run("lumo4", "");
    EXPECT_EQ(held.status, 0);
    EXPECT_EQ(held.err, "");
    EXPECT_EQ(State(), TextLines{"active=1"});
    EXPECT_EQ(Desktop("Wallpaper"), std::nullopt);

    const Outcome asked = Lumora("next");
    EXPECT_EQ(asked.status, 0) << asked.err;
    EXPECT_NE(asked.err.find("lumora resume"), std::string::npos) << asked.err;
    EXPECT_EQ(Desktop("Wallpaper"), a);
    EXPECT_EQ(StatusFact("paused"), "yes");

    EXPECT_EQ(Lumora("resume").status, 0);
    EXPECT_EQ(StatusFact("paused"), "no");
    EXPECT_EQ(Run("lumo4", "").status, 0);
    EXPECT_EQ(Desktop("Wallpaper"), b);
    EXPECT_EQ(State(), TextLines{"active=1"});
}

// The interval and the next timed change: counted from the state file's time, which every change
// writes; at logon only without an interval.
TEST_F(LumoraProgram, StatusTellsWhenThePictureChangesNext) {
    SetSchedule({Picture("a.bmp") + "|N"});
    SetState({"active=1"});
    EXPECT_EQ(StatusFact("rotation"), "on");
    EXPECT_EQ(StatusFact("interval"), "at logon");
    EXPECT_EQ(StatusFact("next change"), "at next logon");

    WriteIntervalMinutes(*registry_, 90);
    const std::time_t written = 1'800'000'000;  // 2027-01-15 08:00 UTC
    fs::last_write_time(StatePath(), std::chrono::file_clock::from_sys(
                                         std::chrono::system_clock::from_time_t(written)));
    EXPECT_EQ(StatusFact("interval"), "90");
    const Outcome outcome = Run("lumora", "status", "env LANGUAGE=en TZ=UTC");
    EXPECT_NE(outcome.out.find("\nnext change: 2027-01-15 09:30\n"), std::string::npos)
        << outcome.out;
}

// Two commands started at the same moment take turns: each acts in full, none is lost.
TEST_F(LumoraProgram, CommandsStartedTogetherTakeTurns) {
    std::vector<std::string> pictures;
    TextLines schedule;
    for (int i = 0; i < 5; ++i) {
        pictures.push_back(
            test::WritePatternPicture(Work() / ("p" + std::to_string(i) + ".jpg"), 300, 200));
        schedule.push_back(pictures.back() + (i % 2 == 0 ? "|B" : "|C"));
    }
    SetSchedule(schedule);
    SetState({"active=1"});
    const auto start = [&](const std::vector<std::string>& words) {
        std::vector<std::string> argv{std::string(LUMORA_BIN_DIR) + "/lumora"};
        argv.insert(argv.end(), words.begin(), words.end());
        std::vector<char*> pointers;
        for (std::string& word : argv) {
            pointers.push_back(word.data());
        }
        pointers.push_back(nullptr);
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, argv[0].c_str(), nullptr, nullptr, pointers.data(), environ),
                  0);
        return pid;
    };
    const auto wait = [](pid_t pid) {
        int status = 0;
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::int32_t active = 1;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t first = start({"next"}), second = start({"next"}), third = start({"pause"});
        EXPECT_EQ(wait(first), 0);
        EXPECT_EQ(wait(second), 0);
        EXPECT_EQ(wait(third), 0);
        active = (active + 1) % 5 + 1;  // two lines on
        ASSERT_EQ(ReadActiveIndex(State()), active);
        EXPECT_TRUE(ReadPaused(*registry_));
        EXPECT_EQ(wait(start({"resume"})), 0);
        // Only the bitmaps of the picture shown are left.
        const auto mark = ReadDeleteMark(State());
        for (const std::string& name : test::FolderNames(Prefix() / "bitmaps")) {
            EXPECT_TRUE(mark && fs::path(*mark).filename() == name) << name;
        }
    }
}

// What it cannot do it says, naming what to do, in the user's language, with nothing changed; a
// command it does not know is a usage error.
TEST_F(LumoraProgram, FailuresSayWhatToDo) {
    struct Case {
        const char* name;
        std::optional<TextLines> state;
        std::string arguments;
        int status;
        std::string said;
    };
    const std::string statePath = StatePath().string();
    const Case cases[] = {
        {"rotation off", std::nullopt, "next", 1, "switch it on in lumoset"},
        {"rotation off, going back", std::nullopt, "previous", 1, "switch it on in lumoset"},
        {"rotation off, pausing", std::nullopt, "pause", 1, "switch it on in lumoset"},
        {"no active line", TextLines{"delete file"}, "next", 1, statePath},
        {"no active line, going back", TextLines{""}, "previous", 1, statePath},
        {"an index that is no number", TextLines{"active=x7"}, "next", 1, "\"x7\""},
        {"an index that is no number, status", TextLines{"active=x7"}, "status", 1, statePath},
        {"an index past the schedule", TextLines{"active=9"}, "next", 1, "line 9"},
        {"no command", TextLines{"active=1"}, "", 2, "Usage: lumora"},
        {"a command it does not know", TextLines{"active=1"}, "forward", 2, "\"forward\""},
        {"a word after the command", TextLines{"active=1"}, "next 2", 2, "\"2\""},
    };
    SetSchedule({Picture("a.bmp") + "|N"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(StatePath());
        if (c.state) {
            SetState(*c.state);
        }
        const Outcome outcome = Lumora(c.arguments);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_NE(outcome.err.find(c.said), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(Desktop("Wallpaper"), std::nullopt);
        EXPECT_EQ(fs::exists(StatePath()), c.state.has_value());
        if (c.state) {
            EXPECT_EQ(State(), *c.state);
        }
        EXPECT_FALSE(ReadPaused(*registry_));
    }
    fs::remove(StatePath());
    EXPECT_EQ(Lumora("status").out, "rotation: off\n");
    const Outcome russian = Run("lumora", "next", "env -u LANGUAGE LC_ALL=C.UTF-8");
    EXPECT_NE(russian.err.find("включите её в lumoset"), std::string::npos) << russian.err;
}

}  // namespace
}  // namespace lumora
