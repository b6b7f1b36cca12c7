/*
 * Turns a C library error number into a std::error_code and tells such numbers apart from other
 * codes, which keep their own message() text.
 */
#include "platform/SystemErrorText.h"

#include "platform/Error.h"

namespace lumora {

std::error_code SystemError(int errorNumber) {
    return ErrnoError(errorNumber);
}

std::optional<int> ErrnoNumberOf(const std::error_code& error) {
    if (error.category() == std::generic_category() || error.category() == std::system_category()) {
        return error.value();
    }
    return std::nullopt;
}

std::string OwnSystemText(const std::error_code& error) {
    return error.message();
}

}  // namespace lumora
