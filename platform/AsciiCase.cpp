/*
 * Whole-string ASCII case changes: each copies the text and maps every byte with the
 * single-character overload, so UTF-8 Cyrillic bytes pass unchanged.
 */
#include "platform/AsciiCase.h"

namespace lumora {

std::string AsciiUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        c = AsciiUpper(c);
    }
    return upper;
}

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = AsciiLower(c);
    }
    return lower;
}

}  // namespace lumora
