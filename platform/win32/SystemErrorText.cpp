#include "platform/SystemErrorText.h"

#include "platform/Error.h"
#include "platform/win32/WideText.h"

// The Win32 implementation: an error number is a Win32 error code (GetLastError()), and an
// error_code of the system category carries one too; the generic category carries errno values.
namespace lumora {

std::error_code SystemError(int errorNumber) {
    return {errorNumber, std::system_category()};
}

std::optional<int> ErrnoNumberOf(const std::error_code& error) {
    if (error.category() == std::generic_category()) {
        return error.value();
    }
    return std::nullopt;
}

// Windows words its own codes in the language of its installation, English or not.
std::string OwnSystemText(const std::error_code& error) {
    if (error.category() == std::system_category()) {
        return Win32ErrorText(static_cast<unsigned long>(error.value()));
    }
    return error.message();
}

}  // namespace lumora
