// The whole rotation as a user lives it: switched on in the configurator, the real applier started
// at three logons, switched off again.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <thread>

#include "common/TextLines.h"
#include "configurator/model/RotationActivation.h"
#include "imaging/BmpWriter.h"
#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "rotation/EarlierBitmaps.h"
#include "rotation/GeneratedBitmap.h"
#include "rotation/MonitorBitmaps.h"
#include "rotation/PicturePreparation.h"
#include "rotation/RotationStep.h"
#include "rotation/ScheduleLine.h"
#include "rotation/Settings.h"
#include "rotation/StateFile.h"
#include "rotation/StepProtocol.h"
#include "tests/support/DesktopServices.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

class RotationCycle : public test::TempPrefixTest {
protected:
    static std::set<fs::path> FilesIn(const fs::path& folder) {
        std::set<fs::path> files;
        if (fs::exists(folder)) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                files.insert(entry.path());
            }
        }
        return files;
    }
    std::set<fs::path> FilesInWork() const { return FilesIn(Work()); }
    fs::path Bitmaps() const { return Prefix() / "bitmaps"; }
    std::string BitmapOf(const fs::path& source) const {
        return (Bitmaps() / GeneratedBitmapName(source.string())).string();
    }
};

// A logon: the applier started as the operating system starts it, in the same prefix.
int RunApplier() {
    const int status = std::system("\"" LUMORA_BIN_DIR "/lumo4\"");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(RotationCycle, EnableThreeLogonsDisable) {
    auto registry = OpenRegistry();
    const std::string windowsDirectory = ReadWindowsDirectory(*registry);
    const fs::path statePath = StateFilePath(windowsDirectory);

    // What each picture becomes on the desktop: the wallpaper file and the two placement values.
    struct Expected {
        std::string wallpaper;
        const char* tile;
        const char* style;
    };
    const fs::path sea = Work() / "sea.jpg", wall = Work() / "wall.bmp", sky = Work() / "sky.jpg";
    test::WriteTestJpeg(sea, test::PatternBitmap(40, 30));
    WriteBmp(wall, test::PatternBitmap(16, 16));
    test::WriteTestJpeg(sky, test::PatternBitmap(120, 30));
    const std::map<std::string, Expected> expected = {
        {sea.string(), {BitmapOf(sea), "0", "0"}},
        {wall.string(), {wall.string(), "1", "0"}},
        {sky.string(), {BitmapOf(sky), "0", "0"}},
    };
    const std::set<fs::path> userFiles = FilesInWork();

    const ActivationContext context{*registry, windowsDirectory, LUMORA_BIN_DIR, {64, 48}};
    std::mt19937 random(std::random_device{}());
    ASSERT_TRUE(EnableRotation({{sea.string(), "C"}, {wall.string(), "N"}, {sky.string(), "B"}},
                               context, random));
    EXPECT_EQ(registry->ReadString(RegistryRoot::LocalMachine, kRunKey, kApplierRunValue),
              std::string(LUMORA_BIN_DIR) + "/lumo4");

    const TextLines schedule = LoadTextLines(ScheduleFilePath(windowsDirectory));
    ASSERT_EQ(schedule.size(), 3u);
    auto checkDesktopShows = [&](std::size_t line) {
        const Expected& picture = expected.at(ParseScheduleLine(schedule[line - 1]).path);
        auto desktop = [&](std::string_view name) {
            return registry->ReadString(RegistryRoot::CurrentUser, kDesktopKey, name);
        };
        EXPECT_EQ(desktop("Wallpaper"), picture.wallpaper);
        EXPECT_EQ(desktop("TileWallpaper"), picture.tile);
        EXPECT_EQ(desktop("WallpaperStyle"), picture.style);
        EXPECT_TRUE(FileExists(picture.wallpaper));
    };
    checkDesktopShows(1);

    // Logons 1 to 3 apply lines 2, 3 and 1; each deletes the bitmap the one before generated.
    for (const std::size_t line : {2u, 3u, 1u}) {
        SCOPED_TRACE("line " + std::to_string(line));
        const std::optional<std::string> previousMark = ReadDeleteMark(LoadTextLines(statePath));
        ASSERT_EQ(RunApplier(), 0);
        checkDesktopShows(line);
        const TextLines state = LoadTextLines(statePath);
        EXPECT_EQ(state.front(), "active=" + std::to_string(line % 3 + 1));
        const std::optional<std::string> mark = ReadDeleteMark(state);
        if (previousMark && previousMark != mark) {
            EXPECT_FALSE(FileExists(*previousMark)) << *previousMark;
        }
        // Nothing is written beside the user's pictures; at most the bitmap of the current
        // wallpaper is kept.
        EXPECT_EQ(FilesInWork(), userFiles);
        EXPECT_LE(FilesIn(Bitmaps()).size(), 1u);
    }

    DisableRotation(context);
    EXPECT_EQ(FilesInWork(), userFiles);  // the user's pictures kept
    EXPECT_EQ(FilesIn(Bitmaps()), std::set<fs::path>{});
    EXPECT_FALSE(FileExists(statePath));
    EXPECT_FALSE(FileExists(ScheduleFilePath(windowsDirectory)));
    EXPECT_FALSE(registry->KeyExists(RegistryRoot::LocalMachine, kLumoraKey));
    EXPECT_FALSE(registry->KeyExists(RegistryRoot::LocalMachine, kVendorKey));
    EXPECT_EQ(registry->ReadString(RegistryRoot::LocalMachine, kRunKey, kApplierRunValue),
              std::nullopt);
}

// The applier started as a logon starts it; the caller waits for it (or kills it first).
pid_t StartApplier() {
    const char* program = LUMORA_BIN_DIR "/lumo4";
    char* const arguments[] = {const_cast<char*>(program), nullptr};
    pid_t child = -1;
    if (::posix_spawn(&child, program, nullptr, nullptr, arguments, environ) != 0) {
        ADD_FAILURE() << "cannot start " << program;
    }
    return child;
}

// How a started applier ended: "completed", "failed" or "killed".
std::string WaitForApplier(pid_t child) {
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        return "lost";
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
        return "killed";
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "completed" : "failed";
}

// Logons cut short: the real applier killed with SIGKILL at random moments of its step, again and
// again, on an X display of two monitors (a landscape one of "Resolution"'s size and a portrait
// one), so that a «Лучший вид» step writes two bitmaps and paints the root window. After every run
// each file beside the user's pictures is one the state file names (as the delete mark, as pending,
// or a temporary file of a pending name), so the next step or Disable can find it; after Disable
// only the user's files are left, unchanged. The moments come from a seed printed at the start;
// LUMORA_KILL_SEED=<seed> repeats a run. Nothing here depends on timing but where the kills land.
// With a picture of its own on each monitor, every step prepares two pictures one after the other.
class RotationCycleKilled : public RotationCycle, public testing::WithParamInterface<bool> {};

TEST_P(RotationCycleKilled, ApplierKilledAtRandomMomentsLeavesOnlyTheUsersFiles) {
    const bool perMonitor = GetParam();
    if (!test::ProgramAvailable("xrandr")) {
        GTEST_SKIP() << "xrandr is not installed";
    }
    auto display = test::StartVirtualDisplay(940, 500);
    ASSERT_TRUE(display) << "Xvfb did not start";
    for (const std::vector<std::string>& monitor :
         {std::vector<std::string>{"*landscape", "640/169x480/127+0+0", "screen"},
          std::vector<std::string>{"portrait", "300/79x500/132+640+0", "none"}}) {
        std::vector<std::string> command = {"xrandr", "--setmonitor"};
        command.insert(command.end(), monitor.begin(), monitor.end());
        const ProcessOutcome outcome =
            RunChildProcess(command, std::nullopt, {"DISPLAY=" + display->name});
        ASSERT_TRUE(outcome.Succeeded()) << ProcessFailure(outcome).what();
    }
    test::ScopedEnvironment session;
    session.Set("DISPLAY", display->name);
    session.Set("LUMORA_DESKTOP", "x11");
    const PictureSize portrait{300, 500};

    auto registry = OpenRegistry();
    const std::string windowsDirectory = ReadWindowsDirectory(*registry);
    const fs::path statePath = StateFilePath(windowsDirectory);

    // Bitmaps big enough that writing one takes a good part of the step; the user's own sun.bmp
    // beside sun.jpg must stay whatever happens.
    test::WriteTestJpeg(Work() / "sea.jpg", test::PatternBitmap(900, 600));
    test::WriteTestJpeg(Work() / "sky.jpg", test::PatternBitmap(800, 300));
    test::WriteTestJpeg(Work() / "sun.jpg", test::PatternBitmap(600, 600));
    WriteBmp(Work() / "sun.bmp", test::PatternBitmap(30, 30));
    WriteBmp(Work() / "art.bmp", test::PatternBitmap(700, 500));
    WriteBmp(Work() / "wall.bmp", test::PatternBitmap(16, 16));
    const auto userFiles = [&] {
        std::map<std::string, std::string> files;
        for (const fs::path& path : FilesInWork()) {
            files[path.filename().string()] = test::ReadBytes(path);
        }
        return files;
    }();
    const auto work = [&](const char* name) { return (Work() / name).string(); };
    ActivationContext context{*registry, windowsDirectory, LUMORA_BIN_DIR, {640, 480}};
    context.perMonitor = perMonitor;
    std::mt19937 shuffle(1);
    ASSERT_TRUE(EnableRotation({{work("sea.jpg"), "C"},
                                {work("sky.jpg"), "B"},
                                {work("sun.jpg"), "S"},
                                {work("art.bmp"), "B"},
                                {work("wall.bmp"), "N"}},
                               context, shuffle));

    const char* chosen = std::getenv("LUMORA_KILL_SEED");
    const unsigned seed =
        chosen ? static_cast<unsigned>(std::strtoul(chosen, nullptr, 10)) : std::random_device{}();
    std::cout << "LUMORA_KILL_SEED=" << seed << std::endl;
    RecordProperty("kill_seed", std::to_string(seed));
    std::mt19937 random(seed);

    // The kills are spread over the length of a whole step on this machine, measured first.
    std::chrono::steady_clock::duration step{};
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(WaitForApplier(StartApplier()), "completed");
        step = std::max(step, std::chrono::steady_clock::now() - start);
    }
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(step * 5 / 4);

    // The files beside the user's and in the bitmaps folder that the state file does not name, as
    // the delete mark, as pending, or as a pending name's temporary file.
    const auto unnamedLeftovers = [&] {
        const TextLines state = LoadTextLines(statePath);
        std::set<std::string> pending;
        for (const std::string& path : ReadPendingBitmaps(state)) {
            pending.insert(fs::path(path).filename().string());
        }
        const std::optional<std::string> mark = ReadDeleteMark(state);
        std::vector<std::string> unnamed;
        std::set<fs::path> files = FilesInWork();
        files.merge(FilesIn(Bitmaps()));
        for (const fs::path& path : files) {
            const std::string name = path.filename().string();
            const auto temporary = name.find(".tmp-");
            const bool named = userFiles.count(name) != 0 || pending.count(name) != 0 ||
                               (mark && fs::path(*mark).filename() == name) ||
                               (name.front() == '.' && temporary != std::string::npos &&
                                pending.count(name.substr(1, temporary - 1)) != 0);
            if (!named) {
                unnamed.push_back(name + " (state " + testing::PrintToString(state) + ")");
            }
        }
        return unnamed;
    };

    std::map<std::string, int> endings;
    int pendingLeft = 0;
    for (int run = 0; run < 60; ++run) {
        const pid_t child = StartApplier();
        if (random() % 5 != 0) {  // most runs are cut; some complete, as logons do
            std::this_thread::sleep_for(std::chrono::microseconds(random() % (span.count() + 1)));
            ::kill(child, SIGKILL);
        }
        const std::string ending = WaitForApplier(child);
        ++endings[ending];
        ASSERT_NE(ending, "failed") << "run " << run << "; seed " << seed << "\n"
                                    << test::ReadBytes(Prefix() / "lumo4.log");
        ASSERT_NE(ending, "lost");
        ASSERT_EQ(unnamedLeftovers(), std::vector<std::string>{})
            << "after run " << run << "; seed " << seed;
        pendingLeft += ReadPendingBitmaps(LoadTextLines(statePath)).empty() ? 0 : 1;
    }
    std::cout << "runs completed " << endings["completed"] << ", killed " << endings["killed"]
              << ", stopped with a pending bitmap " << pendingLeft << std::endl;

    // Whole steps sweep what the cut ones left in every folder the programs write: the state,
    // the schedule and the marked bitmap remain, and nothing else but the registry and the lock.
    bool portraitShown = false;  // once round the schedule: the «Лучший вид» lines come up
    for (int run = 0; run < 5; ++run) {
        ASSERT_EQ(WaitForApplier(StartApplier()), "completed");
        const TextLines after = LoadTextLines(statePath);
        const auto shown = ReadDeleteMark(after);
        portraitShown = portraitShown ||
                        (shown && FileExists(MonitorBitmapPath(*shown, portrait))) ||
                        (perMonitor && ReadMonitorPictures(after).size() == 2);
    }
    EXPECT_TRUE(portraitShown);
    const TextLines state = LoadTextLines(statePath);
    const std::vector<MonitorShown> monitors = ReadMonitorPictures(state);
    ASSERT_EQ(monitors.size(), perMonitor ? 2u : 0u);
    std::set<fs::path> bitmaps;
    const auto mark = ReadDeleteMark(state);
    if (mark) {
        bitmaps.insert(*mark);
    }
    // Pending now only the portrait monitor's bitmap: of the picture shown, or of its own.
    for (const std::string& pending : ReadPendingBitmaps(state)) {
        EXPECT_TRUE(perMonitor ? pending == monitors[1].file
                               : mark && pending == MonitorBitmapPath(*mark, portrait))
            << pending;
        bitmaps.insert(pending);
    }
    EXPECT_EQ(FilesIn(Bitmaps()), bitmaps) << "seed " << seed;
    EXPECT_EQ(FilesIn(statePath.parent_path()),
              (std::set<fs::path>{statePath, ScheduleFilePath(windowsDirectory)}))
        << "seed " << seed;
    std::set<fs::path> prefix = FilesIn(Prefix());
    std::erase_if(prefix, [](const fs::path& path) {
        return path.filename().string().starts_with("registry.db");
    });
    EXPECT_EQ(prefix,
              (std::set<fs::path>{Prefix() / "windows", Bitmaps(), Prefix() / "rotation.lock"}))
        << "seed " << seed;
    EXPECT_EQ(FilesIn(Prefix() / "windows"), std::set<fs::path>{statePath.parent_path()});

    DisableRotation(context);
    EXPECT_EQ(FilesIn(Bitmaps()), std::set<fs::path>{}) << "seed " << seed;
    std::set<std::string> left, user;
    for (const fs::path& path : FilesInWork()) {
        left.insert(path.filename().string());
    }
    for (const auto& [name, bytes] : userFiles) {
        user.insert(name);
        EXPECT_EQ(test::ReadBytes(Work() / name), bytes) << name << " changed; seed " << seed;
    }
    EXPECT_EQ(left, user) << "seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(RotationCycle, RotationCycleKilled, testing::Bool(), [](const auto& info) {
    return info.param ? "PictureOnEachMonitor" : "OnePictureOnAll";
});

// A step cut short, by either program, at either moment a kill may find it between its writes:
// every bitmap of ours is named in the state file, and whichever program comes next (a logon,
// Enable or Disable) removes it. The protocol is left without Discard(), as a kill leaves it: it
// tidies nothing when it goes. lumo4 removed the earlier wallpaper's bitmap before it began; Enable
// still names it, since it is the desktop's until Enable has succeeded.
TEST_F(RotationCycle, StepCutShortByEitherProgramIsCleanedUpByEveryNextOne) {
    auto registry = OpenRegistry();
    WriteStoredResolution(*registry, 64, 48);
    const std::string windowsDirectory = ReadWindowsDirectory(*registry);
    const fs::path statePath = StateFilePath(windowsDirectory);
    const ActivationContext context{*registry, windowsDirectory, LUMORA_BIN_DIR, {64, 48}};
    const fs::path sea = Work() / "sea.jpg", sky = Work() / "sky.jpg", old = Work() / "old.jpg";
    const fs::path wall = Work() / "wall.bmp";
    for (const fs::path& picture : {sea, sky, old}) {
        test::WriteTestJpeg(picture, test::PatternBitmap(40, 30));
    }
    WriteBmp(wall, test::PatternBitmap(16, 16));
    const std::set<fs::path> userFiles = FilesInWork();

    enum class Program { Lumo4, Enable };
    enum class Moment { Prepared, Recorded };
    enum class Next { Logon, Enable, Disable };
    for (const Program cut : {Program::Lumo4, Program::Enable}) {
        for (const Moment moment : {Moment::Prepared, Moment::Recorded}) {
            for (const Next next : {Next::Logon, Next::Enable, Next::Disable}) {
                SCOPED_TRACE(testing::Message()
                             << "cut: " << (cut == Program::Lumo4 ? "lumo4" : "Enable")
                             << ", moment " << static_cast<int>(moment) << ", next "
                             << static_cast<int>(next));
                SaveTextLines(ScheduleFilePath(windowsDirectory),
                              {sea.string() + "|C", sky.string() + "|C"});
                const std::string earlier =
                    PreparePicture(old.string(), Placement("C"), std::nullopt, Bitmaps())
                        .bitmapPath;
                SaveTextLines(statePath, {"active=1", "delete file", earlier});
                {
                    const TextLines before = LoadTextLines(statePath);
                    StepProtocol step =
                        cut == Program::Lumo4
                            ? StepProtocol(
                                  statePath, 1,
                                  {std::nullopt, RemoveEarlierBitmaps(ReadEarlierBitmaps(before))})
                            : StepProtocol(statePath, 2, ReadEarlierBitmaps(before));
                    step.Prepare(sea.string(), Placement("C"), std::nullopt);
                    if (moment == Moment::Recorded) {
                        step.Record(2);
                    }
                }
                const TextLines state = LoadTextLines(statePath);
                std::set<fs::path> named;
                for (const std::string& pending : ReadPendingBitmaps(state)) {
                    named.insert(pending);
                }
                if (const auto mark = ReadDeleteMark(state)) {
                    named.insert(*mark);
                }
                for (const fs::path& left : FilesIn(Bitmaps())) {
                    EXPECT_EQ(named.count(left), 1u) << left << " not named in the state file";
                }

                std::set<fs::path> kept;
                switch (next) {
                    case Next::Logon: {
                        RunRotationStep(*registry);
                        const auto shown = registry->ReadString(RegistryRoot::CurrentUser,
                                                                kDesktopKey, "Wallpaper");
                        ASSERT_TRUE(shown.has_value());
                        kept.insert(*shown);
                        EXPECT_EQ(ReadDeleteMark(LoadTextLines(statePath)), *shown);
                        EXPECT_EQ(ReadPendingBitmaps(LoadTextLines(statePath)),
                                  std::vector<std::string>{});
                        break;
                    }
                    case Next::Enable: {
                        std::mt19937 random(1);
                        ASSERT_TRUE(EnableRotation({{wall.string(), "N"}}, context, random));
                        EXPECT_EQ(LoadTextLines(statePath), TextLines{"active=1"});
                        break;
                    }
                    case Next::Disable:
                        DisableRotation(context);
                        EXPECT_FALSE(FileExists(statePath));
                        break;
                }
                EXPECT_EQ(FilesIn(Bitmaps()), kept);
                EXPECT_EQ(FilesInWork(), userFiles);
                for (const fs::path& left : FilesIn(Bitmaps())) {
                    fs::remove(left);
                }
                WriteStoredResolution(*registry, 64, 48);
            }
        }
    }
}

}  // namespace
}  // namespace lumora
