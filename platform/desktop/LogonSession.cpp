/*
 * Tells from environment variables alone how the process was started and whether a desktop session
 * surrounds it.
 */
#include "platform/desktop/LogonSession.h"

#include <cstdlib>
#include <string>

namespace lumora {

bool StartedByLogonRunner() {
    const char* value = std::getenv(std::string(kLogonRunnerVariable).c_str());
    // Only the exact text "1" counts.
    return value && std::string_view(value) == "1";
}

bool InGraphicalSession() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                             "SWAYSOCK", "LUMORA_DESKTOP"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty string does not count.
        if (value && *value) {
            return true;
        }
    }
    return false;
}

}  // namespace lumora
