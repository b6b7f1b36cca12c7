/*
 * Checks WriteDesktopValues. It always writes the Wallpaper value, and for each placement letter
 * it either sets TileWallpaper and WallpaperStyle or leaves both absent. It throws Error rather
 * than creating a missing desktop key.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/DesktopValues.h"
#include "platform/Error.h"
#include "rotation/Placement.h"
#include "rotation/Settings.h"
#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

class DesktopValuesTest : public test::TempPrefixTest {};

TEST_F(DesktopValuesTest, WallpaperThenTileAndStyleByLetter) {
    struct Case {
        const char* letter;
        std::optional<std::string> tile;
        std::optional<std::string> style;
    };
    const Case cases[] = {
        {"C", "0", "0"},
        {"N", "1", "0"},
        {"S", "0", "2"},
        {"B", "0", "0"},
        {"|", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    const auto registry = OpenRegistry();
    const auto root = RegistryRoot::CurrentUser;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letter);
        // Both values are deleted before each case, so a letter that writes nothing reads as
        // std::nullopt instead of what the previous case left.
        registry->DeleteValue(root, kDesktopKey, "TileWallpaper");
        registry->DeleteValue(root, kDesktopKey, "WallpaperStyle");
        WriteDesktopValues(*registry, "/pics/SEA.bmp", DesktopPlacementOf(Placement(c.letter)));
        EXPECT_EQ(registry->ReadString(root, kDesktopKey, "Wallpaper"), "/pics/SEA.bmp");
        EXPECT_EQ(registry->ReadString(root, kDesktopKey, "TileWallpaper"), c.tile);
        EXPECT_EQ(registry->ReadString(root, kDesktopKey, "WallpaperStyle"), c.style);
    }
}

TEST_F(DesktopValuesTest, MissingDesktopKeyIsAnErrorAndIsNotCreated) {
    const auto registry = OpenRegistry();
    registry->DeleteKey(RegistryRoot::CurrentUser, kDesktopKey);
    EXPECT_THROW(WriteDesktopValues(*registry, "/pics/SEA.bmp", WallpaperPlacement::Centred),
                 Error);
    // The failed write must not have created the key as a side effect.
    EXPECT_FALSE(registry->KeyExists(RegistryRoot::CurrentUser, kDesktopKey));
}

}  // namespace
}  // namespace lumora
