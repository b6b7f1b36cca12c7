#include "messages/InterfaceLanguage.h"

#include <array>
#include <cstdlib>

namespace lumora {
namespace {

// The language of a locale name such as "ru_RU.UTF-8", "C.UTF-8", "en_GB@euro" or Qt's "en-US".
std::string_view LanguagePart(std::string_view locale) {
    return locale.substr(0, locale.find_first_of("_.@-"));
}

// What SetProcessInterfaceLanguage fixed; nothing: the environment decides.
std::optional<InterfaceLanguage>& FixedLanguage() {
    static std::optional<InterfaceLanguage> language;
    return language;
}

}  // namespace

InterfaceLanguage LanguageOfLocaleName(std::string_view locale) {
    const std::string_view language = LanguagePart(locale);
    // C and POSIX are what a bare system or a test run has: the programs' own language.
    if (language == "ru" || language == "C" || language == "POSIX") {
        return InterfaceLanguage::Russian;
    }
    return InterfaceLanguage::English;
}

InterfaceLanguage ChosenInterfaceLanguage(const EnvironmentLookup& lookup) {
    if (const auto languages = lookup("LANGUAGE")) {
        // A list in order of preference, "de:en"; empty entries name nothing.
        std::string_view rest = *languages;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            const std::string_view first = rest.substr(0, colon);
            if (!first.empty()) {
                return LanguageOfLocaleName(first);
            }
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        }
    }
    for (const std::string_view name :
         std::array<std::string_view, 3>{"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const auto locale = lookup(name); locale && !locale->empty()) {
            return LanguageOfLocaleName(*locale);
        }
    }
    return InterfaceLanguage::Russian;
}

InterfaceLanguage ProcessInterfaceLanguage() {
    if (const auto fixed = FixedLanguage()) {
        return *fixed;
    }
    return ChosenInterfaceLanguage([](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    });
}

void SetProcessInterfaceLanguage(std::optional<InterfaceLanguage> language) {
    FixedLanguage() = language;
}

}  // namespace lumora
