// GSettings without a session bus, each case in a process of its own (GLib keeps its first
// settings backend): dconf would accept the keys and save nothing, so that is reported; the keyfile
// backend needs no bus and is used.
#include <gtest/gtest.h>

#include <string>

#include "imaging/BmpWriter.h"
#include "platform/ChildProcess.h"
#include "platform/DesktopValues.h"
#include "platform/Files.h"
#include "rotation/DesktopWallpaper.h"
#include "tests/support/DesktopServices.h"
#include "tests/support/ErrorExpectations.h"
#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

class GSettingsWithoutBus : public test::TempPrefixTest {
protected:
    void SetUp() override {
        const ProcessOutcome schemas = RunChildProcess({"gsettings", "list-schemas"});
        if (!schemas.Succeeded() ||
            schemas.output.find("org.gnome.desktop.background\n") == std::string::npos) {
            GTEST_SKIP() << "gsettings-desktop-schemas is not installed";
        }
        fs::create_directories(Work() / "runtime");
        fs::permissions(Work() / "runtime", fs::perms::owner_all);
        for (const auto& [name, value] :
             std::vector<std::pair<std::string, std::optional<std::string>>>{
                 {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
                 {"DISPLAY", std::nullopt},  // no bus started from an X display either
                 {"XDG_RUNTIME_DIR", (Work() / "runtime").string()},
                 {"LUMORA_DESKTOP", std::nullopt},
                 {"XDG_CURRENT_DESKTOP", "GNOME"}}) {
            environment_.Set(name, value);
        }
        const fs::path picture = Work() / "sea.bmp";
        WriteBmp(picture, RasterBitmap(4, 3));
        auto registry = OpenRegistry();
        registry->WriteString(RegistryRoot::CurrentUser, kDesktopKey, "Wallpaper",
                              picture.string());
    }
    test::ScopedEnvironment environment_;
};

TEST_F(GSettingsWithoutBus, DconfWithoutABusIsReported) {
    environment_.Set("GSETTINGS_BACKEND", "dconf");
    test::ExpectErrorNaming([] { ApplyDesktopWallpaper(*OpenRegistry()); }, "D-Bus");
}

TEST_F(GSettingsWithoutBus, TheKeyfileBackendNeedsNoBus) {
    environment_.Set("GSETTINGS_BACKEND", "keyfile");
    ASSERT_TRUE(ApplyDesktopWallpaper(*OpenRegistry()));
    const ProcessOutcome read =
        RunChildProcess({"gsettings", "get", "org.gnome.desktop.background", "picture-options"});
    EXPECT_EQ(read.output, "'centered'\n") << read.errors;
    EXPECT_TRUE(FileExists(ConfigHome() / "glib-2.0" / "settings" / "keyfile"));
}

}  // namespace
}  // namespace lumora
