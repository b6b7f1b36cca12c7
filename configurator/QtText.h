#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace lumora {

// Text inside the system is UTF-8; Qt holds UTF-16.
QString ToQString(std::string_view utf8);
std::string ToUtf8(const QString& text);

}  // namespace lumora
