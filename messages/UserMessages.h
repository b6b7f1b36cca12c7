#pragma once

#include <string>

#include "messages/MessageCatalogue.h"
#include "platform/Error.h"

namespace lumora {

// The catalogue of the user's language, chosen by the environment (InterfaceLanguage.h).
const MessageCatalogue& UserMessages();

// UserMessages().Text(error): the text of an error where a program reports it.
std::string UserText(const Error& error);

}  // namespace lumora
