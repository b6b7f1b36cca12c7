/*
 * Checks the registry-backed settings inside a test::TempPrefixTest fixture: where the Windows
 * directory and the two ini files are found, and how the stored resolution, interval and switches
 * are written, read back and refused. Bad values are written straight into the registry and must
 * come back as a SettingInvalid error whose cause gives the narrower reason and whose user text
 * names the value or the bad text.
 */
#include <gtest/gtest.h>

#include "messages/UserMessages.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/RegistryNames.h"
#include "rotation/Settings.h"
#include "tests/support/ErrorExpectations.h"
#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

// Adds nothing to test::TempPrefixTest; it gives the tests the suite name Settings.
class Settings : public test::TempPrefixTest {};

TEST_F(Settings, WindowsDirectoryAndFilePaths) {
    auto registry = OpenRegistry();
    const std::string windows = ReadWindowsDirectory(*registry);
    EXPECT_EQ(PathFromUtf8(windows), WindowsDir());
    EXPECT_EQ(StateFilePath(windows), WindowsDir() / "System" / "Lumora.ini");
    EXPECT_EQ(ScheduleFilePath(windows), WindowsDir() / "System" / "LumoraPics.ini");

    // With SystemRoot deleted, the directory reads as empty text rather than throwing, and an
    // empty directory still gives a path, rooted at /System.
    registry->DeleteValue(RegistryRoot::LocalMachine, kCurrentVersionKey, "SystemRoot");
    EXPECT_EQ(ReadWindowsDirectory(*registry), "");
    EXPECT_EQ(StateFilePath(""), std::filesystem::path("/System/Lumora.ini"));
}

TEST_F(Settings, StoredResolutionRoundTripsAndBadValuesAreNamed) {
    auto registry = OpenRegistry();
    // No resolution is stored at first, so reading it throws instead of returning a default.
    EXPECT_THROW(ReadStoredResolution(*registry), Error);  // nothing stored yet

    WriteStoredResolution(*registry, 1024, 768);
    // The width is kept as plain decimal text under Resolution1; the loop below corrupts
    // Resolution2 and expects that name in the error.
    EXPECT_EQ(registry->ReadString(RegistryRoot::LocalMachine, kLumoraKey, "Resolution1"), "1024");
    const auto stored = ReadStoredResolution(*registry);
    EXPECT_EQ(stored, (PictureSize{1024, 768}));

    // An empty value, a unit suffix and a fraction each fail integer parsing.
    for (std::string bad : {"", "768px", "7.5"}) {
        registry->WriteString(RegistryRoot::LocalMachine, kLumoraKey, "Resolution2", bad);
        SCOPED_TRACE(bad);
        const auto read = [&] { ReadStoredResolution(*registry); };
        test::ExpectError(
            read, ErrorKind::SettingInvalid,
            {"Resolution2", FullRegistryKeyName(RegistryRoot::LocalMachine, kLumoraKey)});
        // The outer error wraps a NotAnInteger cause whose single argument is the stored text
        // exactly, e.g. "768px".
        const auto error = test::CaughtError(read);
        ASSERT_TRUE(error && error->Cause());
        EXPECT_EQ(error->Cause()->Kind(), ErrorKind::NotAnInteger);
        EXPECT_EQ(error->Cause()->Arguments(), std::vector<std::string>{bad});
        EXPECT_NE(UserText(*error).find("Resolution2"), std::string::npos) << UserText(*error);
    }
}

// The interval and the switches (pause, picture per monitor, lock screen): absent is the default,
// what is written reads back, and a value no program writes is named with the range it must lie in.
TEST_F(Settings, IntervalAndSwitchesRoundTripAndBadValuesAreNamed) {
    auto registry = OpenRegistry();
    // Absent values read as the defaults: interval 0 and every switch off.
    EXPECT_EQ(ReadIntervalMinutes(*registry), 0);
    EXPECT_FALSE(ReadPaused(*registry));
    EXPECT_FALSE(ReadPerMonitor(*registry));
    EXPECT_FALSE(ReadLockScreen(*registry));

    WriteIntervalMinutes(*registry, 15);
    WritePaused(*registry, true);
    WritePerMonitor(*registry, true);
    WriteLockScreen(*registry, true);
    EXPECT_EQ(registry->ReadString(RegistryRoot::LocalMachine, kLumoraKey, "LockScreen"), "1");
    EXPECT_TRUE(ReadLockScreen(*registry));
    EXPECT_EQ(registry->ReadString(RegistryRoot::LocalMachine, kLumoraKey, "PerMonitor"), "1");
    EXPECT_TRUE(ReadPerMonitor(*registry));
    EXPECT_EQ(registry->ReadString(RegistryRoot::LocalMachine, kLumoraKey, "Interval"), "15");
    EXPECT_EQ(registry->ReadString(RegistryRoot::LocalMachine, kLumoraKey, "Paused"), "1");
    EXPECT_EQ(ReadIntervalMinutes(*registry), 15);
    EXPECT_TRUE(ReadPaused(*registry));

    // Writing 0 or false deletes the value instead of storing "0", as the four checks below show.
    WriteIntervalMinutes(*registry, 0);
    WritePaused(*registry, false);
    WritePerMonitor(*registry, false);
    WriteLockScreen(*registry, false);
    EXPECT_FALSE(registry->ReadString(RegistryRoot::LocalMachine, kLumoraKey, "PerMonitor"));
    EXPECT_FALSE(registry->ReadString(RegistryRoot::LocalMachine, kLumoraKey, "LockScreen"));
    EXPECT_FALSE(registry->ReadString(RegistryRoot::LocalMachine, kLumoraKey, "Interval"));
    EXPECT_FALSE(registry->ReadString(RegistryRoot::LocalMachine, kLumoraKey, "Paused"));

    struct Bad {
        std::string_view name;
        std::string text;
        ErrorKind cause;
    };
    // Interval text that is no number is NotAnInteger, while 1441 and -5 lie outside its range;
    // for the switches even words like "yes" are reported as out of range, not as non-numbers.
    for (const Bad& bad : {Bad{"Interval", "ten", ErrorKind::NotAnInteger},
                           Bad{"Interval", "1441", ErrorKind::IntegerOutsideRange},
                           Bad{"Interval", "-5", ErrorKind::IntegerOutsideRange},
                           Bad{"Paused", "yes", ErrorKind::IntegerOutsideRange},
                           Bad{"Paused", "2", ErrorKind::IntegerOutsideRange},
                           Bad{"PerMonitor", "on", ErrorKind::IntegerOutsideRange},
                           Bad{"LockScreen", "true", ErrorKind::IntegerOutsideRange}}) {
        SCOPED_TRACE(bad.text);
        registry->WriteString(RegistryRoot::LocalMachine, kLumoraKey, bad.name, bad.text);
        const auto read = [&] {
            // Chooses the reader by value name; any other name reads PerMonitor.
            bad.name == "Interval"     ? (void)ReadIntervalMinutes(*registry)
            : bad.name == "Paused"     ? (void)ReadPaused(*registry)
            : bad.name == "LockScreen" ? (void)ReadLockScreen(*registry)
                                       : (void)ReadPerMonitor(*registry);
        };
        const auto error = test::CaughtError(read);
        ASSERT_TRUE(error && error->Cause());
        EXPECT_EQ(error->Kind(), ErrorKind::SettingInvalid);
        EXPECT_EQ(error->Cause()->Kind(), bad.cause);
        EXPECT_NE(UserText(*error).find(bad.text), std::string::npos) << UserText(*error);
        // Deleting the bad value lets the next case start from an absent value and leaves the
        // registry as the default checks found it.
        registry->DeleteValue(RegistryRoot::LocalMachine, kLumoraKey, bad.name);
    }
}

}  // namespace
}  // namespace lumora
