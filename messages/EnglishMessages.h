#pragma once

#include "messages/MessageCatalogue.h"

namespace lumora {

// The English texts, for every interface language other than Russian. They say what the Russian
// ones say, with the same arguments; what is stored (keys, file names, letters) stays as it is.
const MessageCatalogue& EnglishMessages();

}  // namespace lumora
