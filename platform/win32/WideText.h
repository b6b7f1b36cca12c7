#pragma once

#include <string>
#include <string_view>

// Conversions at the edge of the Win32 API, whose text is UTF-16 (wchar_t), while the system's own
// text is UTF-8. Only the Win32 files of platform/ include this.
namespace lumora {

// Error for text that is not valid UTF-8.
std::wstring WideFromUtf8(std::string_view utf8);
// Empty when the text holds a lone surrogate, which UTF-8 cannot carry.
bool Utf8FromWide(std::wstring_view wide, std::string& utf8);
// For messages: a lone surrogate is shown as \uXXXX instead of failing.
std::string DisplayableWide(std::wstring_view wide);

// A Win32 error code (GetLastError()) as a system error text in the user's language.
std::string Win32ErrorText(unsigned long code);

}  // namespace lumora
