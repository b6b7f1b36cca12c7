#include "configurator/QtText.h"

namespace lumora {

QString ToQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToUtf8(const QString& text) {
    return text.toStdString();
}

}  // namespace lumora
