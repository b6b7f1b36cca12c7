#include "platform/WindowsDirectory.h"

#include <filesystem>
#include <system_error>

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Prefix.h"
#include "platform/QuotedPath.h"
#include "platform/win32/WideText.h"

// The Win32 implementation: NT-family Windows keeps no "SystemRoot" where the system looks for
// it, and its own folder is closed to users, so the Windows directory is the user's
// <prefix>\windows (%LOCALAPPDATA%\Lumora\windows), the counterpart of the Linux prefix's.
namespace lumora {

std::string FallbackWindowsDirectory() {
    const std::filesystem::path windows = PrefixPath() / L"windows";
    std::error_code error;
    std::filesystem::create_directories(windows / L"System", error);
    if (error) {
        throw Error(ErrorKind::FolderCreateFailed, {ShownPath(windows / L"System")}, error);
    }
    return PathToUtf8(windows);
}

}  // namespace lumora
