/*
 * Reads and writes the process environment through getenv, setenv and unsetenv; an unset variable
 * is an empty optional both ways, and setenv overwrites an existing value.
 */
#include "tests/support/Environment.h"

#include <cstdlib>

// The POSIX implementation.
namespace lumora::test {

std::optional<std::string> EnvironmentText(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void SetEnvironmentText(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
    } else {
        ::unsetenv(name.c_str());
    }
}

}  // namespace lumora::test
