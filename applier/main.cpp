// lumo4: started at every logon, performs one rotation step, shows its picture and ends.
#include <exception>

#include "applier/RotationStep.h"
#include "common/DesktopWallpaper.h"
#include "platform/ErrorReport.h"
#include "platform/LogonSession.h"
#include "platform/Registry.h"

int main() {
    try {
        auto registry = lumora::OpenRegistry();
        // At logon the runner shows the desktop values once every Run program has ended, as the
        // desktop does on Windows; started any other way, the step shows its own picture.
        if (lumora::RunRotationStep(*registry) && !lumora::StartedByLogonRunner()) {
            lumora::ApplyDesktopWallpaper(*registry);
        }
        return 0;
    } catch (const std::exception& error) {
        // A failed step must not read as success to whoever started us.
        lumora::ReportApplierError(error.what());
        return 1;
    }
}
