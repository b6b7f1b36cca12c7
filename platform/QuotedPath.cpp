/*
 * Shows a path's native bytes as displayable UTF-8; Quoted wraps that text in double quotes.
 */
#include "platform/QuotedPath.h"

#include "platform/TextEncoding.h"

namespace lumora {

std::string ShownPath(const std::filesystem::path& path) {
    return DisplayableUtf8(path.native());
}

std::string Quoted(const std::filesystem::path& path) {
    return "\"" + ShownPath(path) + "\"";
}

}  // namespace lumora
