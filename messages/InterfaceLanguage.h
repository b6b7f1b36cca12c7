#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lumora {

// The languages the programs without a window report in. Russian is the programs' own.
enum class InterfaceLanguage { Russian, English };

// A variable of the environment by name; nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The language the user asked for, as gettext reads it: the first set and non-empty of LANGUAGE
// (its first entry), LC_ALL, LC_MESSAGES and LANG. Russian for ru*, for the C and POSIX locales
// and when nothing is set; English for any other language.
InterfaceLanguage ChosenInterfaceLanguage(const EnvironmentLookup& lookup);

// ChosenInterfaceLanguage of this process's environment.
InterfaceLanguage ProcessInterfaceLanguage();

}  // namespace lumora
