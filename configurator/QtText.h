#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace lumora {

// Text inside the system is UTF-8; Qt holds UTF-16.
QString ToQString(std::string_view utf8);
std::string ToUtf8(const QString& text);

// A name as the file system spells it, for showing: a byte that is not part of a UTF-8 character
// as \xNN, so that the user sees the name exists.
QString ShownName(std::string_view bytes);

}  // namespace lumora
