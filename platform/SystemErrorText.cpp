#include "platform/SystemErrorText.h"

#include "platform/ErrnoText.h"
#include "platform/Error.h"

namespace lumora {

std::error_code SystemError(int errorNumber) {
    return ErrnoError(errorNumber);
}

std::string SystemErrorText(int errorNumber) {
    return ErrnoText(errorNumber);
}

std::string SystemErrorText(const std::error_code& error) {
    if (error.category() == std::generic_category() || error.category() == std::system_category()) {
        return SystemErrorText(error.value());
    }
    return error.message();
}

std::string EnglishSystemErrorText(const std::error_code& error) {
    if (error.category() == std::generic_category() || error.category() == std::system_category()) {
        return EnglishErrnoText(error.value());
    }
    return error.message();
}

}  // namespace lumora
