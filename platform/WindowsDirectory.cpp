#include "platform/WindowsDirectory.h"

// The POSIX implementation: the prefix set-up names the Windows directory in the registry.
namespace lumora {

std::string FallbackWindowsDirectory() {
    return {};
}

}  // namespace lumora
