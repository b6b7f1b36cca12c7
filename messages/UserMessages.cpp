/*
 * Chooses the message catalogue for the process's interface language and renders an error's text
 * through it.
 */
#include "messages/UserMessages.h"

#include "messages/EnglishMessages.h"
#include "messages/InterfaceLanguage.h"
#include "messages/RussianMessages.h"

namespace lumora {

const MessageCatalogue& UserMessages() {
    switch (ProcessInterfaceLanguage()) {
        case InterfaceLanguage::English:
            return EnglishMessages();
        case InterfaceLanguage::Russian:
            break;
    }
    // Reached for Russian and for any value the switch does not name, so every path returns a
    // catalogue.
    return RussianMessages();
}

std::string UserText(const Error& error) {
    return UserMessages().Text(error);
}

}  // namespace lumora
