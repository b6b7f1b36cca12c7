#include "platform/desktop/LogonSession.h"

// The Win32 implementation: Windows itself starts the programs of the Run key and shows the
// desktop values, so no runner ever starts this process.
namespace lumora {

bool StartedByLogonRunner() {
    return false;
}

bool InGraphicalSession() {
    return true;
}

}  // namespace lumora
