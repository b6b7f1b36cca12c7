#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumora {

// The INI files Qt's QSettings writes (pcmanfm-qt's settings.conf): "[group]" lines, then
// "key=value" lines whose values are escaped as Qt escapes them.

// The value of `key` in `[group]`, read as QSettings reads a string: quotes taken off, escapes
// (\" \\ \n \t and the rest, \x with the hex code of a UTF-16 unit, octal) turned back, as UTF-8.
// Nothing when the group has no such key.
std::optional<std::string> QtIniValue(std::string_view text, std::string_view group,
                                      std::string_view key);

// The text with `key` of `[group]` set to `value`, a word that needs no escape ("stretch"), every
// other line as it was. A key the group lacks is added after its last line, a missing group at
// the end.
std::string WithQtIniValue(std::string_view text, std::string_view group, std::string_view key,
                           std::string_view value);

}  // namespace lumora
