#include "configurator/model/RotationActivation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "common/TextLines.h"
#include "imaging/BmpReader.h"
#include "imaging/BmpWriter.h"
#include "messages/UserMessages.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "rotation/GeneratedBitmap.h"
#include "rotation/PicturePreparation.h"
#include "rotation/ScheduleLine.h"
#include "rotation/Settings.h"
#include "rotation/StateFile.h"
#include "tests/support/ErrorExpectations.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
constexpr auto kMachine = RegistryRoot::LocalMachine;

class RotationActivation : public test::TempPrefixTest {
protected:
    RotationActivation()
        : registry_(OpenRegistry()),
          context_{*registry_, ReadWindowsDirectory(*registry_), Work() / "bin", {64, 48}} {}

    fs::path StatePath() const { return StateFilePath(context_.windowsDirectory); }
    fs::path SchedulePath() const { return ScheduleFilePath(context_.windowsDirectory); }
    TextLines State() const { return LoadTextLines(StatePath()); }
    TextLines Schedule() const { return LoadTextLines(SchedulePath()); }

    std::optional<std::string> Desktop(std::string_view name) const {
        return registry_->ReadString(RegistryRoot::CurrentUser, kDesktopKey, name);
    }
    std::optional<std::string> RunValue() const {
        return registry_->ReadString(kMachine, kRunKey, kApplierRunValue);
    }

    std::string Picture(const std::string& name, std::int32_t width = 32,
                        std::int32_t height = 24) {
        return test::WritePatternPicture(Work() / name, width, height);
    }

    // Where Enable writes the bitmap it generates from the source.
    std::string BitmapOf(const std::string& source) const {
        return (Prefix() / "bitmaps" / GeneratedBitmapName(source)).string();
    }
    // A bitmap as the rotation generates it, tag included, at the path.
    std::string TaggedBitmap(const fs::path& path) {
        const std::string made =
            PreparePicture(Picture("tag-source.jpg", 8, 8), Placement("C"), std::nullopt, Work())
                .bitmapPath;
        fs::rename(made, path);
        fs::remove(Work() / "tag-source.jpg");
        return path.string();
    }

    bool Enable(const std::vector<ScheduleSource>& entries) {
        return EnableRotation(entries, context_, random_);
    }

    // Every schedule line is one entry, each entry exactly once.
    static void ExpectPermutationOf(const std::vector<ScheduleSource>& entries,
                                    TextLines schedule) {
        TextLines expected;
        for (const auto& entry : entries) {
            expected.push_back(entry.path + "|" + entry.letterText);
        }
        std::sort(expected.begin(), expected.end());
        std::sort(schedule.begin(), schedule.end());
        EXPECT_EQ(schedule, expected);
    }

    std::unique_ptr<Registry> registry_;
    ActivationContext context_;
    std::mt19937 random_{12345};
};

TEST_F(RotationActivation, EmptyListTouchesNothing) {
    EXPECT_FALSE(Enable({}));
    EXPECT_FALSE(registry_->KeyExists(kMachine, kVendorKey));
    EXPECT_FALSE(FileExists(SchedulePath()));
    EXPECT_FALSE(FileExists(StatePath()));
    EXPECT_EQ(RunValue(), std::nullopt);
    EXPECT_EQ(Desktop("Wallpaper"), std::nullopt);
}

TEST_F(RotationActivation, SingleEntryComesBackAtEveryStep) {
    const std::string wall = Picture("wall.bmp");
    ASSERT_TRUE(Enable({{wall, "N"}}));

    EXPECT_EQ(Schedule(), TextLines{wall + "|N"});
    EXPECT_EQ(State(), TextLines{"active=1"});
    EXPECT_EQ(registry_->ReadString(kMachine, kLumoraKey, "Resolution1"), "64");
    EXPECT_EQ(registry_->ReadString(kMachine, kLumoraKey, "Resolution2"), "48");
    EXPECT_EQ(RunValue(), (Work() / "bin" / "lumo4").string());
    EXPECT_EQ(Desktop("Wallpaper"), wall);
    EXPECT_EQ(Desktop("TileWallpaper"), "1");
    EXPECT_EQ(Desktop("WallpaperStyle"), "0");
}

// The first schedule line is the picture set at once; the applier's first run takes line 2.
TEST_F(RotationActivation, SeveralEntriesAreShuffledAndTheFirstLineBecomesTheWallpaper) {
    // .bmp pictures not placed "B" are never opened, so they need not exist. The same file twice
    // is two entries.
    const std::vector<ScheduleSource> entries = {
        {"/pics/a.bmp", "C"}, {"/pics/b.bmp", "N"}, {"/pics/c.bmp", "S"},
        {"/pics/d.bmp", "N"}, {"/pics/a.bmp", "C"},
    };
    const std::map<std::string, std::pair<std::string, std::string>> values = {
        {"C", {"0", "0"}}, {"N", {"1", "0"}}, {"S", {"0", "2"}}};
    ASSERT_TRUE(Enable(entries));

    const TextLines schedule = Schedule();
    ExpectPermutationOf(entries, schedule);
    EXPECT_EQ(State(), TextLines{"active=2"});
    const ScheduleEntry first = ParseScheduleLine(schedule.front());
    EXPECT_EQ(Desktop("Wallpaper"), first.path);
    EXPECT_EQ(Desktop("TileWallpaper"), values.at(first.letter).first);
    EXPECT_EQ(Desktop("WallpaperStyle"), values.at(first.letter).second);
}

// With a picture of its own on each monitor, Enable gives the first lines out as a step does: the
// primary takes line 1, the others the lines after it in their order, «Лучший вид» composed for
// each monitor alone, and the state names the line after them; fewer pictures than monitors
// repeat.
TEST_F(RotationActivation, EachMonitorGetsOneOfTheFirstLinesWhenEachShowsItsOwn) {
    const std::string tall = Picture("tall.jpg", 20, 40);
    context_.perMonitor = true;
    context_.monitors = [] {
        return std::vector<Monitor>{{"R", 64, 0, 24, 40}, {"P", 0, 0, 64, 48, true}};
    };
    ASSERT_TRUE(Enable({{tall, "B"}, {"/pics/b.bmp", "N"}, {"/pics/c.bmp", "S"}}));
    EXPECT_EQ(registry_->ReadString(kMachine, kLumoraKey, "PerMonitor"), "1");
    const TextLines schedule = Schedule();
    const std::vector<MonitorShown> shown = ReadMonitorPictures(State());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(ReadActiveIndex(State()), 3);
    EXPECT_EQ((std::vector{shown[0].line, shown[1].line}), (std::vector{1, 2}));
    EXPECT_EQ(Desktop("Wallpaper"), shown[0].file);
    for (std::size_t index = 0; index < shown.size(); ++index) {
        const ScheduleEntry entry = ParseScheduleLine(schedule[index]);
        EXPECT_EQ(shown[index].letter, entry.letter);
        // The portrait monitor's «Лучший вид» is composed for it, the primary's for 64 x 48.
        if (entry.letter == "B") {
            EXPECT_EQ(ReadBmp(shown[index].file).Size(),
                      index == 0 ? (PictureSize{64, 48}) : (PictureSize{24, 40}));
        }
    }

    context_.monitors = [] {
        return std::vector<Monitor>{{"P", 0, 0, 64, 48, true}, {"R", 64, 0, 24, 40}};
    };
    ASSERT_TRUE(Enable({{"/pics/b.bmp", "N"}}));
    EXPECT_EQ(State(), (TextLines{"active=1", "monitor picture", "1|/pics/b.bmp|N",
                                  "monitor picture", "1|/pics/b.bmp|N"}));
}

TEST_F(RotationActivation, MoreThan256EntriesAreShuffledCompletely) {
    std::vector<ScheduleSource> entries;
    for (int i = 0; i < 300; ++i) {
        entries.push_back({"/pics/" + std::to_string(i) + ".bmp", "N"});
    }
    ASSERT_TRUE(Enable(entries));
    ExpectPermutationOf(entries, Schedule());
    EXPECT_EQ(State(), TextLines{"active=2"});
}

TEST_F(RotationActivation, FirstJpegPlacedBestIsComposedAtTheTargetResolution) {
    const std::vector<ScheduleSource> entries = {{Picture("wide.jpg", 90, 20), "B"},
                                                 {Picture("tall.jpg", 20, 90), "B"}};
    ASSERT_TRUE(Enable(entries));

    const std::string source = ParseScheduleLine(Schedule().front()).path;
    const std::string bitmap = BitmapOf(source);
    EXPECT_EQ(State(), (TextLines{"active=2", "delete file", bitmap}));
    EXPECT_EQ(ReadBmpSize(bitmap), (PictureSize{64, 48}));
    EXPECT_EQ(Desktop("Wallpaper"), bitmap);
    EXPECT_EQ(Desktop("TileWallpaper"), "0");
    EXPECT_EQ(Desktop("WallpaperStyle"), "0");
}

TEST_F(RotationActivation, FirstBitmapNotPlacedBestGeneratesNothing) {
    const std::vector<ScheduleSource> entries = {{Picture("one.bmp"), "N"},
                                                 {Picture("two.bmp"), "N"}};
    ASSERT_TRUE(Enable(entries));
    EXPECT_EQ(State(), TextLines{"active=2"});
    EXPECT_EQ(std::distance(fs::directory_iterator(Work()), fs::directory_iterator()), 2);
}

// An entry without a letter is handled as the applier handles a line ending in "|".
TEST_F(RotationActivation, FirstEntryWithoutLetterIsPreparedLikeCentreWithOnlyTheWallpaper) {
    const std::string photo = Picture("photo.jpg");
    ASSERT_TRUE(Enable({{photo, ""}}));
    const std::string bitmap = BitmapOf(photo);
    EXPECT_EQ(Schedule(), TextLines{photo + "|"});
    EXPECT_EQ(State(), (TextLines{"active=1", "delete file", bitmap}));
    EXPECT_EQ(ReadBmpSize(bitmap), (PictureSize{32, 24}));
    EXPECT_EQ(Desktop("Wallpaper"), bitmap);
    EXPECT_EQ(Desktop("TileWallpaper"), std::nullopt);
    EXPECT_EQ(Desktop("WallpaperStyle"), std::nullopt);
}

// Only a .bmp name holding a bitmap of ours goes: a hand-edited mark never takes a user's file.
TEST_F(RotationActivation, EarlierDeleteMarkIsHonouredOnlyForOurBitmaps) {
    const std::string wall = Picture("wall.bmp");
    struct Case {
        std::string marked;
        bool deleted;
    };
    for (const Case& c :
         {Case{TaggedBitmap(Work() / "old.bmp"), true}, Case{Picture("own.bmp"), false},
          Case{Picture("keep.jpg"), false}, Case{Picture("KEEP.BMP.txt"), false}}) {
        SCOPED_TRACE(c.marked);
        SaveTextLines(StatePath(), {"active=4", "delete file", c.marked});
        ASSERT_TRUE(Enable({{wall, "C"}}));
        EXPECT_EQ(FileExists(c.marked), !c.deleted);
        EXPECT_EQ(State(), TextLines{"active=1"});
    }
}

// Disable removes everything the rotation made; other programs' keys under the vendor key stay.
TEST_F(RotationActivation, DisableRemovesWhatTheRotationMade) {
    for (const bool otherProgram : {false, true}) {
        SCOPED_TRACE(otherProgram ? "another program's key" : "vendor key empty");
        const std::string photo = Picture("photo.jpg");
        const std::string other = std::string(kVendorKey) + "\\Other";
        if (otherProgram) {
            registry_->CreateKey(kMachine, other);
            registry_->WriteString(kMachine, other, "Setting", "1");
        }
        ASSERT_TRUE(Enable({{photo, "C"}}));
        const std::string bitmap = BitmapOf(photo);
        ASSERT_TRUE(FileExists(bitmap));

        DisableRotation(context_);
        EXPECT_FALSE(registry_->KeyExists(kMachine, kLumoraKey));
        EXPECT_EQ(registry_->KeyExists(kMachine, kVendorKey), otherProgram);
        EXPECT_EQ(registry_->ReadString(kMachine, other, "Setting"),
                  otherProgram ? std::optional<std::string>("1") : std::nullopt);
        EXPECT_FALSE(FileExists(SchedulePath()));
        EXPECT_FALSE(FileExists(StatePath()));
        EXPECT_FALSE(FileExists(bitmap));
        EXPECT_TRUE(FileExists(photo));
        EXPECT_EQ(RunValue(), std::nullopt);
        EXPECT_TRUE(registry_->KeyExists(kMachine, kRunKey));
        EXPECT_EQ(Desktop("Wallpaper"), bitmap);  // the desktop keeps its last wallpaper
        registry_->DeleteKey(kMachine, kVendorKey);
    }
}

// A state file left by an interrupted step names bitmaps as pending: Enable (once it has succeeded)
// and Disable remove those that are ours, with any half-written temporary file, and never a file
// the user has put at such a name since.
TEST_F(RotationActivation, EnableAndDisableRemovePendingBitmapsButNeverTheUsersFiles) {
    for (const bool disable : {false, true}) {
        SCOPED_TRACE(disable ? "Disable" : "Enable");
        const std::string wall = Picture("wall.bmp");
        const std::string photo = Picture("photo.jpg");
        TaggedBitmap(Work() / "ours.bmp");
        fs::copy_file(Work() / "ours.bmp", Work() / "marked.bmp");
        WriteBmp(Work() / "user.bmp", test::PatternBitmap(8, 8));
        test::WriteBytes(Work() / ".half.bmp.tmp-42", "BM");
        const std::vector<std::string> userFiles = {"photo.jpg", "user.bmp", "wall.bmp"};
        SaveTextLines(StatePath(), {"active=2", "delete file", (Work() / "marked.bmp").string(),
                                    "pending file", (Work() / "ours.bmp").string(), "pending file",
                                    (Work() / "user.bmp").string(), "pending file",
                                    (Work() / "half.bmp").string()});
        if (disable) {
            DisableRotation(context_);
            EXPECT_FALSE(FileExists(StatePath()));
        } else {
            ASSERT_TRUE(Enable({{wall, "N"}}));
            EXPECT_EQ(State(), TextLines{"active=1"});
        }
        EXPECT_EQ(test::FolderNames(Work()), userFiles);
        for (const std::string& name : userFiles) {
            fs::remove(Work() / name);
        }
    }
}

TEST_F(RotationActivation, DisableWithoutStateFileOrAnythingElseIsSilent) {
    EXPECT_NO_THROW(DisableRotation(context_));  // a fresh system: nothing to remove

    const std::string wall = Picture("wall.bmp");
    ASSERT_TRUE(Enable({{wall, "C"}}));
    fs::remove(StatePath());
    EXPECT_NO_THROW(DisableRotation(context_));
    EXPECT_FALSE(registry_->KeyExists(kMachine, kVendorKey));
    EXPECT_FALSE(FileExists(SchedulePath()));
    EXPECT_EQ(RunValue(), std::nullopt);
    EXPECT_TRUE(FileExists(wall));
}

TEST_F(RotationActivation, UnreadableStateFileEndsDisableNamingIt) {
    ASSERT_TRUE(Enable({{Picture("wall.bmp"), "C"}}));
    test::WriteBytes(StatePath(),
                     "\xEF\xBB\xBF"
                     "active=2\r\n\xFF\xFE\r\n");  // damaged UTF-8
    try {
        DisableRotation(context_);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_NE(UserText(error).find("Lumora.ini"), std::string::npos) << UserText(error);
    }
    EXPECT_FALSE(registry_->KeyExists(kMachine, kLumoraKey));
    EXPECT_TRUE(FileExists(StatePath()));
    EXPECT_TRUE(RunValue().has_value());
}

// Enable is all or nothing: a failure at any step leaves the prefix as it was before it started,
// and the error names the file or value at fault. Without a Windows directory Enable and Disable
// refuse at once. Each case is tried with the rotation off before, and where the fault allows, on.
enum class Fault {
    RunKeyMissing,       // the operating system's key, never created
    PathWithBar,         // a path the schedule cannot hold
    UnreadableState,     // damaged UTF-8
    TruncatedJpeg,       // the picture fails to decode after the other files were written
    DiskFullForBitmap,   // the bitmap cannot be written
    StateCannotBeSaved,  // a folder stands where the state file goes
    ScheduleCannotBeSaved,
    DesktopKeyMissing,  // the very last write fails, after the bitmap and the state file
    NoWindowsDirectory,
};

struct FailureCase {
    const char* name;
    Fault fault;
    bool rotationOnBefore;
    const char* named;
    bool disable = false;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class RotationFailure : public RotationActivation, public testing::WithParamInterface<FailureCase> {
protected:
    // Everything Enable and Disable may change: the registry keys and values they touch, and every
    // file, with its bytes, in the Windows directory, the bitmaps folder and the picture folder.
    std::map<std::string, std::string> PrefixState() const {
        std::map<std::string, std::string> state;
        const auto key = [&](RegistryRoot root, std::string_view name) {
            if (!registry_->KeyExists(root, name)) {
                return;
            }
            state[std::string(name)] = "key";
            for (const auto& subkey : registry_->ListSubkeys(root, name)) {
                state[std::string(name) + "\\" + subkey] = "key";
            }
            for (const auto& value : registry_->ListValues(root, name)) {
                state[std::string(name) + " " + value.name] = value.type + " " + value.data;
            }
        };
        key(kMachine, kVendorKey);
        key(kMachine, kLumoraKey);
        key(kMachine, kRunKey);
        key(RegistryRoot::CurrentUser, kDesktopKey);
        // The bitmaps folder's files, not the folder: made once, it stays, empty, as the
        // program's own.
        for (const fs::path& folder : {WindowsDir(), Work(), Prefix() / "bitmaps"}) {
            if (!fs::exists(folder)) {
                continue;
            }
            for (const auto& entry : fs::recursive_directory_iterator(folder)) {
                state[entry.path().string()] =
                    entry.is_directory() ? "folder" : test::ReadBytes(entry.path());
            }
        }
        return state;
    }
};

TEST_P(RotationFailure, LeavesThePrefixAsItWas) {
    const FailureCase& c = GetParam();
    if (c.rotationOnBefore) {
        ASSERT_TRUE(Enable({{Picture("earlier.jpg"), "B"}, {Picture("later.bmp"), "N"}}));
    }
    std::vector<ScheduleSource> entries = {{Picture("photo.jpg"), "B"}};
    std::optional<test::FileSizeLimit> diskFull;
    switch (c.fault) {
        case Fault::RunKeyMissing:
            registry_->DeleteKey(kMachine, kRunKey);
            break;
        case Fault::PathWithBar:
            entries = {{"/pics/a.bmp", "C"}, {"/pics/odd|name.bmp", "N"}};
            break;
        case Fault::UnreadableState:
            test::WriteBytes(StatePath(),
                             "\xEF\xBB\xBF"
                             "active=2\r\n\xFF\xFE\r\n");
            break;
        case Fault::TruncatedJpeg: {
            // Adding refuses it, but a list file written elsewhere may still name one.
            const std::string good = test::ReadBytes(Picture("whole.jpg", 64, 64));
            test::WriteBytes(Work() / "truncated.jpg", good.substr(0, good.size() / 2));
            entries = {{(Work() / "truncated.jpg").string(), "C"}};
            break;
        }
        case Fault::DiskFullForBitmap:
            entries = {{Picture("big.jpg", 1000, 700), "C"}};  // a 2 MB bitmap
            break;
        case Fault::StateCannotBeSaved:
            fs::create_directories(StatePath());
            break;
        case Fault::ScheduleCannotBeSaved:
            fs::create_directories(SchedulePath());
            break;
        case Fault::DesktopKeyMissing:
            registry_->DeleteKey(RegistryRoot::CurrentUser, kDesktopKey);
            break;
        case Fault::NoWindowsDirectory:
            context_.windowsDirectory.clear();
            break;
    }
    const std::map<std::string, std::string> before = PrefixState();
    const bool rootFolderHadSystem = fs::exists("/System");
    if (c.fault == Fault::DiskFullForBitmap) {
        diskFull.emplace(1 << 20);
    }

    test::ExpectErrorNaming(
        [&] {
            if (c.disable) {
                DisableRotation(context_);
            } else {
                Enable(entries);
            }
        },
        c.named);
    diskFull.reset();
    EXPECT_EQ(PrefixState(), before);
    EXPECT_EQ(fs::exists("/System"), rootFolderHadSystem);
}

INSTANTIATE_TEST_SUITE_P(
    EnableAndDisable, RotationFailure,
    testing::Values(
        FailureCase{"RunKeyMissing", Fault::RunKeyMissing, false, "Run"},
        FailureCase{"PathTheScheduleCannotHold", Fault::PathWithBar, true, "/pics/odd|name.bmp"},
        FailureCase{"UnreadableStateFile", Fault::UnreadableState, false, "Lumora.ini"},
        FailureCase{"TruncatedJpegFirstWhenOff", Fault::TruncatedJpeg, false, "truncated.jpg"},
        FailureCase{"TruncatedJpegFirstWhenOn", Fault::TruncatedJpeg, true, "truncated.jpg"},
        FailureCase{"DiskFullForBitmapWhenOff", Fault::DiskFullForBitmap, false, "bitmaps/big-"},
        FailureCase{"DiskFullForBitmapWhenOn", Fault::DiskFullForBitmap, true, "bitmaps/big-"},
        FailureCase{"StateCannotBeSaved", Fault::StateCannotBeSaved, false, "Lumora.ini"},
        FailureCase{"ScheduleCannotBeSaved", Fault::ScheduleCannotBeSaved, false, "LumoraPics.ini"},
        FailureCase{"DesktopKeyMissingWhenOff", Fault::DesktopKeyMissing, false, "Desktop"},
        FailureCase{"DesktopKeyMissingWhenOn", Fault::DesktopKeyMissing, true, "Desktop"},
        FailureCase{"EnableWithoutWindowsDirectoryWhenOff", Fault::NoWindowsDirectory, false,
                    "SystemRoot"},
        FailureCase{"EnableWithoutWindowsDirectoryWhenOn", Fault::NoWindowsDirectory, true,
                    "SystemRoot"},
        FailureCase{"DisableWithoutWindowsDirectory", Fault::NoWindowsDirectory, true, "SystemRoot",
                    true}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(ShuffledOrder, IsAUniformPermutationOfAnyLength) {
    std::mt19937 random(7);
    for (const std::size_t count : {0u, 1u, 2u, 256u, 257u, 1000u}) {
        std::vector<std::size_t> order = ShuffledOrder(count, random);
        std::sort(order.begin(), order.end());
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_EQ(order[i], i);
        }
        ASSERT_EQ(order.size(), count);
    }

    // Each of four entries comes first about a quarter of the time, and orders differ.
    std::map<std::size_t, int> firsts;
    std::set<std::vector<std::size_t>> orders;
    for (int draw = 0; draw < 4000; ++draw) {
        const auto order = ShuffledOrder(4, random);
        ++firsts[order.front()];
        orders.insert(order);
    }
    for (const auto& [index, times] : firsts) {
        EXPECT_GT(times, 800) << index;
        EXPECT_LT(times, 1200) << index;
    }
    EXPECT_EQ(orders.size(), 24u);  // all 4! orders come up
}

}  // namespace
}  // namespace lumora
