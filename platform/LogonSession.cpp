/*
 * True only when the logon runner's variable is exactly "1"; any other value counts as unset.
 */
#include "platform/LogonSession.h"

#include <cstdlib>
#include <string>

namespace lumora {

bool StartedByLogonRunner() {
    const char* value = std::getenv(std::string(kLogonRunnerVariable).c_str());
    return value && std::string_view(value) == "1";
}

}  // namespace lumora
