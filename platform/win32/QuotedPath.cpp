#include "platform/QuotedPath.h"

#include "platform/win32/WideText.h"

// The Win32 implementation: names are UTF-16, and a lone surrogate shows as \uXXXX.
namespace lumora {

std::string ShownPath(const std::filesystem::path& path) {
    return DisplayableWide(path.native());
}

std::string Quoted(const std::filesystem::path& path) {
    return "\"" + ShownPath(path) + "\"";
}

}  // namespace lumora
