#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"

namespace lumora {

// The logon runner's file name, installed next to lumo4.
inline constexpr std::string_view kLogonRunnerName = "lumora-logon";

// $XDG_CONFIG_HOME/autostart/lumora-logon.desktop (default ~/.config/autostart): what a desktop
// session starts at logon.
std::filesystem::path AutostartEntryPath();

// One argument of an Exec line, by the Desktop Entry rules: quoted when it holds a reserved
// character, with '"', '`', '$' and '\' escaped inside the quotes, and '%' doubled.
std::string ExecArgument(std::string_view argument);

// The entry's text: it starts the runner, through env with LUMORA_PREFIX when the prefix is not the
// default one, and names the runner as TryExec too, so that a session skips the entry once the
// runner is gone. Error naming a path that holds a line break, which no entry can carry.
std::string AutostartEntryText(const std::filesystem::path& runner,
                               const std::optional<std::filesystem::path>& prefix);

// Registration follows the Run key, as logon on Windows does: while HKLM "...\CurrentVersion\Run"
// holds values, the entry starts the runner at `runner`; without values the entry is removed.
// Error naming the entry when it cannot be written.
void FollowRunKeyAtLogon(const Registry& registry, const std::filesystem::path& runner);

}  // namespace lumora
