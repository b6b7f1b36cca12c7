#include <gtest/gtest.h>

#include "platform/Error.h"
#include "platform/Files.h"
#include "rotation/Settings.h"
#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

class Settings : public test::TempPrefixTest {};

TEST_F(Settings, WindowsDirectoryAndFilePaths) {
    auto registry = OpenRegistry();
    const std::string windows = ReadWindowsDirectory(*registry);
    EXPECT_EQ(PathFromUtf8(windows), WindowsDir());
    EXPECT_EQ(StateFilePath(windows), WindowsDir() / "System" / "Lumora.ini");
    EXPECT_EQ(ScheduleFilePath(windows), WindowsDir() / "System" / "LumoraPics.ini");

    registry->DeleteValue(RegistryRoot::LocalMachine, kCurrentVersionKey, "SystemRoot");
    EXPECT_EQ(ReadWindowsDirectory(*registry), "");
    EXPECT_EQ(StateFilePath(""), std::filesystem::path("/System/Lumora.ini"));
}

TEST_F(Settings, StoredResolutionRoundTripsAndBadValuesAreNamed) {
    auto registry = OpenRegistry();
    EXPECT_THROW(ReadStoredResolution(*registry), Error);  // nothing stored yet

    WriteStoredResolution(*registry, 1024, 768);
    EXPECT_EQ(registry->ReadString(RegistryRoot::LocalMachine, kLumoraKey, "Resolution1"), "1024");
    const auto stored = ReadStoredResolution(*registry);
    EXPECT_EQ(stored, (PictureSize{1024, 768}));

    for (std::string bad : {"", "768px", "7.5"}) {
        registry->WriteString(RegistryRoot::LocalMachine, kLumoraKey, "Resolution2", bad);
        try {
            ReadStoredResolution(*registry);
            ADD_FAILURE() << "\"" << bad << "\" was taken";
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find("Resolution2"), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
}  // namespace lumora
