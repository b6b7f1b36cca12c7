#pragma once

#include <string>

namespace lumora {

// The Windows directory to use when the registry names none ("SystemRoot" of HKLM
// "\Software\Microsoft\Windows\CurrentVersion" is missing), as UTF-8 text. The Linux stand-in
// always writes that value when it sets its prefix up, so there it is empty (no Windows
// directory). NT-family Windows has no such value and its own system folder is not writable by a
// user: there it is <prefix>\windows, created with its System folder on first use.
std::string FallbackWindowsDirectory();

}  // namespace lumora
