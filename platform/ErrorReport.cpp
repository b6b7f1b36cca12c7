/*
 * Sends the applier's final error to stderr and to lumo4.log.
 */
#include "platform/ErrorReport.h"

namespace lumora {

void ReportApplierError(std::string_view message) noexcept {
    ReportToStderr(message);
    AppendToLog("lumo4.log", message);
}

}  // namespace lumora
