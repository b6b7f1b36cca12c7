#include "configurator/widgets/ErrorBox.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <utility>

#include "messages/MessageCatalogue.h"

namespace lumora {

namespace {

ErrorSink& CurrentSink() {
    static ErrorSink sink;
    return sink;
}

}  // namespace

ErrorSink SetErrorSink(ErrorSink sink) {
    return std::exchange(CurrentSink(), std::move(sink));
}

void ShowError(QWidget* parent, const std::string& text) {
    const QString message = QString::fromStdString(text);
    if (CurrentSink()) {
        CurrentSink()(parent, message);
        return;
    }
    QMessageBox::critical(parent, QCoreApplication::applicationName(), message);
}

void ShowError(QWidget* parent, const Error& error) {
    ShowError(parent, UserText(error));
}

void ShowError(QWidget* parent, const std::exception& error) {
    if (const auto* ours = dynamic_cast<const Error*>(&error)) {
        ShowError(parent, *ours);
        return;
    }
    ShowError(parent, std::string(error.what()));
}

}  // namespace lumora
