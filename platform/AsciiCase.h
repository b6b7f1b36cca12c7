#pragma once

#include <string>
#include <string_view>

namespace lumora {

// Case changes of the ASCII letters only, whatever the locale: file extensions, command words,
// value types and the ASCII part of registry names. Every other byte is kept as it is.
constexpr char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string AsciiUpper(std::string_view text);
std::string AsciiLower(std::string_view text);

}  // namespace lumora
