/*
 * Sends error text to one process-wide sink kept in a function-local static; an empty sink falls
 * back to a critical message box titled with the application name. Our Error values become text
 * through UserText, any other exception through what().
 */
#include "configurator/widgets/ErrorBox.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <utility>

#include "messages/UserMessages.h"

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

std::string ErrorText(const std::exception& error) {
    // The cast finds our Error behind a std::exception reference, so it gets the catalogue text
    // even when caught as std::exception.
    if (const auto* ours = dynamic_cast<const Error*>(&error)) {
        return UserText(*ours);
    }
    return error.what();
}

void ShowError(QWidget* parent, const std::exception& error) {
    ShowError(parent, ErrorText(error));
}

}  // namespace lumora
