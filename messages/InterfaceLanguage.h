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

// The language a locale or language name stands for: "ru_RU.UTF-8", "ru" and Qt's "ru-RU" are
// Russian, and so are "C", "C.UTF-8" and "POSIX", the programs' own language on a bare system;
// every other language is English.
InterfaceLanguage LanguageOfLocaleName(std::string_view locale);

// The language this process reports in: the one set by SetProcessInterfaceLanguage, else
// ChosenInterfaceLanguage of the environment.
InterfaceLanguage ProcessInterfaceLanguage();

// Fixes the language ProcessInterfaceLanguage gives from now on; nothing: the environment's again.
// lumoset decides its window's language from Qt's list of the user's languages and sets it here,
// so that its error texts are always in the window's language. Set it before other threads run.
void SetProcessInterfaceLanguage(std::optional<InterfaceLanguage> language);

}  // namespace lumora
