#include "platform/ErrorReport.h"

#include <windows.h>

#include <string>

#include "platform/win32/WideText.h"

// The Win32 implementation: the platform's standard report is a message box with the text; the
// text also goes to stderr and, with a timestamp, to %LOCALAPPDATA%\Lumora\lumo4.log, since a
// message box shown at logon is easily closed unread.
namespace lumora {

void ReportApplierError(std::string_view message) noexcept {
    AppendToLog("lumo4.log", message, "\r\n");
    ReportToStderr(message);
    try {
        const std::wstring text = WideFromUtf8(message);
        MessageBoxW(nullptr, text.c_str(), L"Lumo4", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    } catch (...) {
        // A text that is not UTF-8 was already logged as it is.
    }
}

}  // namespace lumora
