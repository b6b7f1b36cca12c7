/*
 * Splits text such as "HKCU\Software\X" into a root and a backslash-joined path. The root matches
 * "hklm", "hkcu" or their long forms after FoldRegistryName. An unknown root gives nullopt. A path
 * that SplitRegistryKeyPath rejects throws RegKeyTextEmptyName with a displayable copy of the
 * text, and a bare root gives an empty path.
 */
#include "tools/lumoreg/RegKeyName.h"

#include <vector>

#include "platform/Error.h"
#include "platform/RegistryNames.h"
#include "platform/TextEncoding.h"

namespace lumora {

std::optional<RegKeyName> ParseRegKeyName(std::string_view text) {
    const auto separator = text.find('\\');
    const auto root = FoldRegistryName(text.substr(0, separator));
    RegKeyName name{RegistryRoot::LocalMachine, {}};
    if (root == "hklm" || root == "hkey_local_machine") {
        name.root = RegistryRoot::LocalMachine;
    } else if (root == "hkcu" || root == "hkey_current_user") {
        name.root = RegistryRoot::CurrentUser;
    } else {
        return std::nullopt;
    }
    if (separator == std::string_view::npos) {
        return name;
    }
    std::vector<std::string> parts;
    try {
        // The part passed on starts at the separator, so it still includes the leading backslash.
        parts = SplitRegistryKeyPath(text.substr(separator));
    } catch (const Error&) {
        throw Error(ErrorKind::RegKeyTextEmptyName, {DisplayableUtf8(text)});
    }
    for (const auto& part : parts) {
        if (!name.path.empty()) {
            name.path += '\\';
        }
        name.path += part;
    }
    return name;
}

}  // namespace lumora
