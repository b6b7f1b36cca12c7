#include "platform/Prefix.h"

#include <windows.h>

#include <string>

#include "platform/Error.h"

// The Win32 implementation: what the Linux stand-in keeps in its prefix lives here in the user's
// own local application data, %LOCALAPPDATA%\Lumora, unless LUMORA_PREFIX names another folder.
namespace lumora {
namespace {

std::wstring EnvironmentText(const wchar_t* name) {
    const DWORD length = GetEnvironmentVariableW(name, nullptr, 0);
    if (length == 0) {
        return {};
    }
    std::wstring value(length, L'\0');
    const DWORD written = GetEnvironmentVariableW(name, value.data(), length);
    value.resize(written < length ? written : 0);
    return value;
}

}  // namespace

std::filesystem::path PrefixPath() {
    std::filesystem::path prefix;
    if (auto explicitPrefix = EnvironmentText(L"LUMORA_PREFIX"); !explicitPrefix.empty()) {
        prefix = explicitPrefix;
    } else if (auto localData = EnvironmentText(L"LOCALAPPDATA"); !localData.empty()) {
        prefix = std::filesystem::path(localData) / L"Lumora";
    } else {
        throw Error(ErrorKind::DataFolderUnknownOnWindows);
    }
    prefix = std::filesystem::absolute(prefix).lexically_normal();
    if (!prefix.has_filename() && prefix.has_relative_path()) {
        prefix = prefix.parent_path();
    }
    return prefix;
}

}  // namespace lumora
