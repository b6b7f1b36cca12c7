/*
 * Checks how the interface language is chosen. ChosenFor feeds a fixed map of variables to
 * ChosenInterfaceLanguage through a lookup lambda, so the first test never reads or changes the
 * real environment. The second test applies the same rule to Qt's hyphenated names through
 * LanguageOfLocaleName. The third sets and then clears the process-wide override; it is the only
 * test that touches shared state, and it sets the override back to none before it ends.
 */
#include "messages/InterfaceLanguage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace lumora {
namespace {

using Variables = std::map<std::string, std::string, std::less<>>;

// The std::less<> comparator lets find take the string_view directly. An absent name gives
// nullopt, while a present one gives its value even when that value is empty. This lets the cases
// tell an unset variable apart from one set to "".
InterfaceLanguage ChosenFor(const Variables& variables) {
    return ChosenInterfaceLanguage([&](std::string_view name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        return found == variables.end() ? std::nullopt : std::optional<std::string>(found->second);
    });
}

// The order gettext reads the variables in, and what counts as Russian: the C and POSIX locales
// are a bare system's or a test run's, and keep the programs' own language.
TEST(InterfaceLanguage, TheFirstSetVariableNamesTheLanguage) {
    constexpr auto ru = InterfaceLanguage::Russian;
    constexpr auto en = InterfaceLanguage::English;
    // The cases fix the reading order as LANGUAGE, then LC_ALL, LC_MESSAGES and LANG, and an empty
    // value falls through to the next variable. In LANGUAGE only the first non-empty colon entry
    // counts: "de:ru" gives English, and ":" falls through to LANG. C, C.UTF-8, POSIX and no
    // variables at all give Russian, and a C in LC_ALL decides rather than falling through. "rus"
    // gives English.
    const struct {
        Variables variables;
        InterfaceLanguage expected;
    } cases[] = {
        {{}, ru},
        {{{"LANG", "ru_RU.UTF-8"}}, ru},
        {{{"LANG", "ru"}}, ru},
        {{{"LANG", "ru_UA@euro"}}, ru},
        {{{"LANG", "C"}}, ru},
        {{{"LANG", "C.UTF-8"}}, ru},
        {{{"LANG", "POSIX"}}, ru},
        {{{"LANG", "de_DE.UTF-8"}}, en},
        {{{"LANG", "en_US.UTF-8"}}, en},
        {{{"LANG", "uk_UA.UTF-8"}}, en},
        {{{"LANG", "rus"}}, en},
        {{{"LANGUAGE", "en"}}, en},
        {{{"LANGUAGE", "en"}, {"LANG", "ru_RU.UTF-8"}}, en},
        {{{"LANGUAGE", "ru"}, {"LANG", "de_DE.UTF-8"}}, ru},
        {{{"LANGUAGE", "de:ru"}, {"LANG", "ru_RU.UTF-8"}}, en},
        {{{"LANGUAGE", "ru:en"}, {"LANG", "de_DE.UTF-8"}}, ru},
        {{{"LANGUAGE", ":en"}, {"LANG", "ru_RU.UTF-8"}}, en},
        {{{"LANGUAGE", ""}, {"LANG", "de_DE.UTF-8"}}, en},
        {{{"LANGUAGE", ""}, {"LANG", "ru_RU.UTF-8"}}, ru},
        {{{"LANGUAGE", ":"}, {"LANG", "ru_RU.UTF-8"}}, ru},
        {{{"LANGUAGE", "en"}, {"LC_ALL", "ru_RU.UTF-8"}}, en},
        {{{"LC_ALL", "de_DE.UTF-8"}, {"LANG", "ru_RU.UTF-8"}}, en},
        {{{"LC_ALL", "C.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, ru},
        {{{"LC_ALL", ""}, {"LANG", "de_DE.UTF-8"}}, en},
        {{{"LC_ALL", "ru_RU.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}}, ru},
        {{{"LC_MESSAGES", "de_DE.UTF-8"}, {"LANG", "ru_RU.UTF-8"}}, en},
        {{{"LC_MESSAGES", ""}, {"LANG", "ru_RU.UTF-8"}}, ru},
    };
    for (const auto& c : cases) {
        // The trace lists the variables in the map's sorted key order, not in the order they are
        // read.
        std::string shown;
        for (const auto& [name, value] : c.variables) {
            shown += name + "=\"" + value + "\" ";
        }
        SCOPED_TRACE(shown);
        EXPECT_EQ(ChosenFor(c.variables), c.expected);
    }
}

// The same rule for the names Qt gives (QLocale::uiLanguages, BCP 47 with "-") as for the
// environment's locale names: lumoset's window decides by it.
TEST(InterfaceLanguage, QtsLanguageNamesFollowTheSameRule) {
    // Qt names use "-" and may carry a script or region, such as ru-Cyrl-RU. As the cases show,
    // these decide exactly as the matching locale names do.
    const struct {
        const char* name;
        InterfaceLanguage expected;
    } cases[] = {
        {"ru", InterfaceLanguage::Russian},         {"ru-RU", InterfaceLanguage::Russian},
        {"ru-Cyrl-RU", InterfaceLanguage::Russian}, {"C", InterfaceLanguage::Russian},
        {"POSIX", InterfaceLanguage::Russian},      {"en", InterfaceLanguage::English},
        {"en-US", InterfaceLanguage::English},      {"de-Latn-DE", InterfaceLanguage::English},
        {"uk-UA", InterfaceLanguage::English},      {"rus", InterfaceLanguage::English},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LanguageOfLocaleName(c.name), c.expected) << c.name;
    }
}

// A language fixed for the process wins over the environment until it is taken back.
TEST(InterfaceLanguage, AFixedLanguageOverridesTheEnvironment) {
    // This is read before any override is set. That lets the final check show that clearing with
    // nullopt returns to the environment's choice, not to the last fixed language.
    const InterfaceLanguage fromEnvironment = ProcessInterfaceLanguage();
    // Fixing both languages in turn means at least one differs from the environment's choice,
    // whichever that is. So the test shows the override winning, not merely agreeing.
    for (const auto fixed : {InterfaceLanguage::English, InterfaceLanguage::Russian}) {
        SetProcessInterfaceLanguage(fixed);
        EXPECT_EQ(ProcessInterfaceLanguage(), fixed);
    }
    SetProcessInterfaceLanguage(std::nullopt);
    EXPECT_EQ(ProcessInterfaceLanguage(), fromEnvironment);
}

}  // namespace
}  // namespace lumora
