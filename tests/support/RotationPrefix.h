#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/TextLines.h"
#include "platform/DesktopValues.h"
#include "platform/Registry.h"
#include "rotation/Settings.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"

namespace lumora::test {

// A temporary prefix holding a rotation's files: a stored resolution of 64 x 48, and the schedule
// and state files the test writes and reads back as lines.
class RotationPrefixTest : public TempPrefixTest {
protected:
    RotationPrefixTest() : registry_(OpenRegistry()) { WriteStoredResolution(*registry_, 64, 48); }

    std::filesystem::path StatePath() const { return WindowsDir() / "System" / "Lumora.ini"; }
    void SetSchedule(const TextLines& lines) {
        SaveTextLines(WindowsDir() / "System" / "LumoraPics.ini", lines);
    }
    void SetState(const TextLines& lines) { SaveTextLines(StatePath(), lines); }
    TextLines State() const { return LoadTextLines(StatePath()); }
    // A desktop value ("Wallpaper", "TileWallpaper", "WallpaperStyle") as the rotation left it.
    std::optional<std::string> Desktop(std::string_view name) const {
        return registry_->ReadString(RegistryRoot::CurrentUser, kDesktopKey, name);
    }
    // A small patterned JPEG in the work folder; its path.
    std::string Picture(const std::string& name, std::int32_t width = 32,
                        std::int32_t height = 24) {
        return WritePatternPicture(Work() / name, width, height);
    }
    std::filesystem::path Bitmaps() const { return Prefix() / "bitmaps"; }

    std::unique_ptr<Registry> registry_;
};

}  // namespace lumora::test
