#pragma once

#include "messages/MessageCatalogue.h"

namespace lumora {

// The Russian texts: the programs' own language, word for word as they have always been shown.
const MessageCatalogue& RussianMessages();

}  // namespace lumora
