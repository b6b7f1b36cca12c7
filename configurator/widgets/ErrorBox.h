#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "platform/Error.h"

class QWidget;

namespace lumora {

// How an error that ends a handler reaches the user. The program shows a critical message box
// titled with the application's title; tests put a recorder in its place.
using ErrorSink = std::function<void(QWidget* parent, const QString& text)>;

// Replaces the sink and returns the one it replaced (an empty sink means the message box).
ErrorSink SetErrorSink(ErrorSink sink);

// Shows a text through the current sink.
void ShowError(QWidget* parent, const std::string& text);
// Shows the error's text from the message catalogue, or what() of an exception that is not ours.
void ShowError(QWidget* parent, const Error& error);
void ShowError(QWidget* parent, const std::exception& error);
// The text ShowError shows for an exception, for a report made later.
std::string ErrorText(const std::exception& error);

// Runs a handler; an error that escapes it is shown, and the program goes on.
template <class Handler>
void RunHandler(QWidget* parent, Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        ShowError(parent, error);
    }
}

}  // namespace lumora
