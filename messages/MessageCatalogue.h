#pragma once

#include <string>
#include <string_view>
#include <system_error>

#include "platform/Error.h"

namespace lumora {

// One language's texts of the errors. A text is a pattern: {1}, {2}, ... stand for the error's
// arguments, {system} for the operating system's reason and {cause} for the text of the error
// that explains this one.
class MessageCatalogue {
public:
    virtual ~MessageCatalogue() = default;

    virtual std::string_view Pattern(ErrorKind kind) const = 0;
    // The operating system's reason for a failed call, in this language.
    virtual std::string SystemReason(const std::error_code& code) const = 0;

    // The error's text for the user: its kind's pattern filled in, the causes included.
    std::string Text(const Error& error) const;
};

// The catalogue of the user's language. Only Russian exists; the choice by locale comes here.
const MessageCatalogue& UserMessages();

// UserMessages().Text(error): the text of an error where a program reports it.
std::string UserText(const Error& error);

}  // namespace lumora
