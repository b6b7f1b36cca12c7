#pragma once

#include <string_view>

namespace lumora {

// HKLM key whose values name the programs started at logon.
inline constexpr std::string_view kLogonRunKey =
    "\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The variable the logon runner sets for the programs of the Run key it starts.
inline constexpr std::string_view kLogonRunnerVariable = "LUMORA_LOGON_RUNNER";

// Whether this process was started by the logon runner, which shows the desktop values itself
// after the last Run program has ended.
bool StartedByLogonRunner();

// Whether the process runs inside a graphical session whose desktop could show a picture: one of
// DISPLAY, WAYLAND_DISPLAY, XDG_CURRENT_DESKTOP, DESKTOP_SESSION, SWAYSOCK or LUMORA_DESKTOP is
// set. Not so from ssh, a text console or cron. Always so on Windows.
bool InGraphicalSession();

}  // namespace lumora
