// KDE Plasma's lock screen is a configuration file the locker reads at each lock: the picture is
// written into the user's own file without disturbing the rest of it. (GNOME's lock screen goes
// through dconf: DesktopSettings_test.)
#include "platform/desktop/LockScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "messages/UserMessages.h"
#include "platform/Files.h"
#include "platform/desktop/KdeConfigFile.h"
#include "tests/support/DesktopServices.h"
#include "tests/support/ErrorExpectations.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

DetectedDesktop Desktop(DesktopKind kind) {
    DetectedDesktop desktop;
    desktop.kind = kind;
    return desktop;
}

class LockScreenTest : public test::TempPrefixTest {
protected:
    std::string Read(const fs::path& file) const { return ReadWholeFile(file); }
};

// Each case: the file before, the group and values set, the file after.
TEST_F(LockScreenTest, KdeConfigValuesAreSetInPlaceAndTheRestIsKept) {
    struct Case {
        const char* name;
        std::string before;
        KdeConfigGroup group;
        KdeConfigValues values;
        std::string after;
    };
    const KdeConfigGroup image = {"Greeter", "Wallpaper", "org.kde.image", "General"};
    const std::vector<Case> cases = {
        {"no file",
         "",
         image,
         {{"Image", "file:///a.bmp"}, {"FillMode", "6"}},
         "[Greeter][Wallpaper][org.kde.image][General]\nImage=file:///a.bmp\nFillMode=6\n"},
        {"a key replaced where it stands, one added before the blank line, others kept",
         "[Daemon]\nTimeout=5\n\n[Greeter][Wallpaper][org.kde.image][General]\n"
         "Image=file:///old.png\nPreviewImage=file:///old.png\n\n[Greeter]\nTheme=x\n",
         image,
         {{"Image", "file:///new.bmp"}, {"FillMode", "3"}},
         "[Daemon]\nTimeout=5\n\n[Greeter][Wallpaper][org.kde.image][General]\n"
         "Image=file:///new.bmp\nPreviewImage=file:///old.png\nFillMode=3\n\n[Greeter]\n"
         "Theme=x\n"},
        {"a group of the same start is another group",
         "[Greeter][Wallpaper]\nImage=x\n",
         {"Greeter"},
         {{"WallpaperPlugin", "org.kde.image"}},
         "[Greeter][Wallpaper]\nImage=x\n\n[Greeter]\nWallpaperPlugin=org.kde.image\n"},
        {"blanks at the ends and control characters escaped",
         "[G]\n# a comment=1\n",
         {"G"},
         {{"Key", " a\\b\tc\nd "}},
         "[G]\n# a comment=1\nKey=\\sa\\\\b\\tc\\nd\\s\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = Work() / "config" / "kscreenlockerrc";
        fs::remove(file);
        if (!c.before.empty()) {
            test::WriteBytes(file, c.before);
        }
        SetKdeConfigValues(file, c.group, c.values);
        EXPECT_EQ(Read(file), c.after);
        for (const auto& [key, value] : c.values) {
            EXPECT_EQ(ReadKdeConfigValue(file, c.group, key), value) << key;
        }
    }
    EXPECT_FALSE(ReadKdeConfigValue(Work() / "missing", image, "Image"));
}

// The locker's image plugin is named and given a snapshot of the picture, which the next one
// replaces; the desktop's own snapshots are not the lock screen's to remove.
TEST_F(LockScreenTest, KdeLockScreenGetsASnapshotInItsOwnFile) {
    test::ScopedEnvironment environment;
    environment.Set("XDG_CONFIG_HOME", (Work() / "config").string());
    const fs::path file = Work() / "config" / "kscreenlockerrc";
    test::WriteBytes(file,
                     "[Daemon]\nAutolock=false\n\n[Greeter]\nWallpaperPlugin=org.kde.slideshow\n");
    const fs::path desktopSnapshot = Prefix() / "desktop" / "wallpaper-1.bmp";
    test::WriteBytes(desktopSnapshot, "shown on the desktop");
    const fs::path picture = Work() / "my picture.bmp";
    test::WriteBytes(picture, "first");

    const DetectedDesktop kde = Desktop(DesktopKind::Kde);
    const KdeConfigGroup image = {"Greeter", "Wallpaper", "org.kde.image", "General"};
    fs::path earlier;
    for (const auto& [content, placement, fillMode] :
         {std::tuple{"first", WallpaperPlacement::Tiled, "3"},
          std::tuple{"second", WallpaperPlacement::Stretched, "0"}}) {
        test::WriteBytes(picture, content);
        ASSERT_TRUE(ShowOnLockScreen(kde, picture, placement));
        const auto uri = ReadKdeConfigValue(file, image, "Image");
        ASSERT_TRUE(uri &&
                    uri->starts_with("file://" + (Prefix() / "desktop").string() + "/lockscreen-"))
            << uri.value_or("");
        const fs::path shown = uri->substr(7);
        EXPECT_EQ(Read(shown), content);
        EXPECT_EQ(ReadKdeConfigValue(file, image, "FillMode"), fillMode);
        EXPECT_NE(shown, earlier);
        EXPECT_FALSE(!earlier.empty() && fs::exists(earlier));
        earlier = shown;
    }
    EXPECT_EQ(ReadKdeConfigValue(file, {"Greeter"}, "WallpaperPlugin"), "org.kde.image");
    EXPECT_EQ(ReadKdeConfigValue(file, {"Daemon"}, "Autolock"), "false");
    EXPECT_TRUE(fs::exists(desktopSnapshot));

    // Desktops whose lock screen takes no picture are left alone.
    EXPECT_FALSE(
        ShowOnLockScreen(Desktop(DesktopKind::Xfce), picture, WallpaperPlacement::Centred));
}

// A file that cannot be replaced names itself, and the lock screen's snapshot is not left behind.
TEST_F(LockScreenTest, AFileThatCannotBeWrittenIsNamed) {
    test::ScopedEnvironment environment;
    environment.Set("XDG_CONFIG_HOME", (Work() / "config").string());
    fs::create_directories(Work() / "config" / "kscreenlockerrc");  // a folder in its place
    const fs::path picture = Work() / "a.bmp";
    test::WriteBytes(picture, "a");
    const auto error = test::CaughtError(
        [&] { ShowOnLockScreen(Desktop(DesktopKind::Kde), picture, WallpaperPlacement::Centred); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Kind(), ErrorKind::LockScreenNotShown);
    EXPECT_NE(UserText(*error).find("kscreenlockerrc"), std::string::npos) << UserText(*error);
    EXPECT_TRUE(test::FolderNames(Prefix() / "desktop").empty());
}

}  // namespace
}  // namespace lumora
