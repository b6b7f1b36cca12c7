#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lumora {

// What a UTF-8 text file may begin with, and what tells it from a Windows-1251 one.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsValidUtf8(std::string_view text);

// Stepping through UTF-8 text by characters rather than bytes. A continuation byte (10xxxxxx) never
// starts a character; text that is not UTF-8 steps by whatever its bytes say, without failing.
constexpr bool IsUtf8Continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Where the character that ends at byte `end` (> 0) starts.
std::size_t Utf8CharacterStartBefore(std::string_view text, std::size_t end);

// Where the character that starts at byte `start` (< text.size()) ends.
std::size_t Utf8CharacterEndAfter(std::string_view text, std::size_t start);

// Empty when some character of the (valid UTF-8) text has no Windows-1251 code.
// Throws Error for text that is not valid UTF-8.
std::optional<std::string> Utf8ToWindows1251(std::string_view utf8);

std::string Windows1251ToUtf8(std::string_view bytes);

// The text as valid UTF-8 for an error message: every byte that is not part of a well-formed
// character is shown as \xNN.
std::string DisplayableUtf8(std::string_view text);

// UTF-16LE, the text of the Windows registry and of .reg files saved as Unicode. The bytes of
// valid UTF-8 text, without a terminating null character; Error for text that is not UTF-8.
std::string Utf8ToUtf16Le(std::string_view utf8);

// Nothing for an odd number of bytes or a lone surrogate.
std::optional<std::string> Utf16LeToUtf8(std::string_view bytes);

}  // namespace lumora
