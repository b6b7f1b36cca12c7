/*
 * Gets and sets environment variables through the UTF-16 Win32 calls, converting names and values
 * from and to UTF-8 with the path helpers; an unset name reads as nullopt, and setting nullopt
 * removes the variable.
 */
#include "tests/support/Environment.h"

#include <windows.h>

#include "platform/Files.h"

// The Win32 implementation: the wide environment, which the programs under test read.
namespace lumora::test {

std::optional<std::string> EnvironmentText(const std::string& name) {
    const std::wstring wideName = PathFromUtf8(name).native();
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (length == 0) {
        return std::nullopt;
    }
    std::wstring value(length, L'\0');
    // The first call gave the size including the terminator; this one returns the characters
    // copied without it, so the resize drops the trailing null.
    value.resize(GetEnvironmentVariableW(wideName.c_str(), value.data(), length));
    return PathToUtf8(value);
}

void SetEnvironmentText(const std::string& name, const std::optional<std::string>& value) {
    const std::wstring wideName = PathFromUtf8(name).native();
    SetEnvironmentVariableW(wideName.c_str(), value ? PathFromUtf8(*value).c_str() : nullptr);
}

}  // namespace lumora::test
