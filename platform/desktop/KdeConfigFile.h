#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumora {

// A KDE configuration file ("kscreenlockerrc"): "[group]" lines, nested groups as one line of
// brackets ("[Greeter][Wallpaper][org.kde.image][General]"), and "key=value" lines below them.
// Values are escaped as KDE writes them: "\\", "\n", "\t", "\r", and "\s" for a blank at either
// end, which a reader would trim.
using KdeConfigGroup = std::vector<std::string>;  // {"Greeter", "Wallpaper", ...}
using KdeConfigValues = std::vector<std::pair<std::string, std::string>>;

// Sets the keys in the group and keeps every other line as it was: the group and the keys it
// lacks are added, a key it holds is written in its place. The file and its folder are made when
// missing; the file is replaced whole, so the desktop never reads half of it. Error naming the
// file when it cannot be read or written.
void SetKdeConfigValues(const std::filesystem::path& file, const KdeConfigGroup& group,
                        const KdeConfigValues& values);

// The key's value in the group, unescaped; nothing when the file, the group or the key is
// missing. Error naming the file when it cannot be read.
std::optional<std::string> ReadKdeConfigValue(const std::filesystem::path& file,
                                              const KdeConfigGroup& group, std::string_view key);

}  // namespace lumora
