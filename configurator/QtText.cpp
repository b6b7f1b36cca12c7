#include "configurator/QtText.h"

#include "platform/TextEncoding.h"

namespace lumora {

QString ToQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToUtf8(const QString& text) {
    return text.toStdString();
}

QString ShownName(std::string_view bytes) {
    // Valid UTF-8, nearly every name, goes as it is.
    return IsValidUtf8(bytes) ? ToQString(bytes) : ToQString(DisplayableUtf8(bytes));
}

}  // namespace lumora
