#include "platform/SystemErrorText.h"

#include "platform/ErrnoText.h"

namespace lumora {

std::string SystemErrorText(int errorNumber) {
    return ErrnoText(errorNumber);
}

std::string SystemErrorText(const std::error_code& error) {
    if (error.category() == std::generic_category() || error.category() == std::system_category()) {
        return SystemErrorText(error.value());
    }
    return error.message();
}

}  // namespace lumora
