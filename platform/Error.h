#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/ErrorKind.h"

namespace lumora {

// The one failure type of the system: what went wrong (the kind) and the particulars the user
// needs to put it right (the file, the value, the key, the line, as arguments in the order
// ErrorKind.h lists), the operating system's error where one caused it and the error that
// explains this one. The user's text is made from these by the program's message catalogue
// where the error is reported; what() is only a developer's rendering for logs and tests.
class Error : public std::runtime_error {
public:
    explicit Error(ErrorKind kind, std::vector<std::string> arguments = {});
    Error(ErrorKind kind, std::vector<std::string> arguments, std::error_code system);
    Error(ErrorKind kind, std::vector<std::string> arguments, const Error& cause);

    ErrorKind Kind() const noexcept { return kind_; }
    const std::vector<std::string>& Arguments() const noexcept { return arguments_; }
    // Empty (value 0) when no system call failed.
    const std::error_code& System() const noexcept { return system_; }
    // The error that explains this one, or null.
    const Error* Cause() const noexcept { return cause_.get(); }

private:
    ErrorKind kind_;
    std::vector<std::string> arguments_;
    std::error_code system_;
    // Shared: exceptions are copied when thrown and caught.
    std::shared_ptr<const Error> cause_;
};

// The C library's error number (errno) as an error code; on Windows, where the platform's calls
// report Win32 error codes, SystemError takes those.
std::error_code ErrnoError(int errorNumber);
std::error_code SystemError(int errorNumber);

}  // namespace lumora
