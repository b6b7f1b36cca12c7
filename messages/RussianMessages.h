#pragma once

#include "messages/MessageCatalogue.h"

namespace lumora {

// The Russian texts: the programs' own language, the source every other catalogue translates.
const MessageCatalogue& RussianMessages();

}  // namespace lumora
