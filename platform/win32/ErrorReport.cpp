#include "platform/ErrorReport.h"

#include <windows.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/Prefix.h"
#include "platform/win32/WideText.h"

// The Win32 implementation: the platform's standard report is a message box with the text; the
// text also goes to stderr and, with a timestamp, to %LOCALAPPDATA%\Lumora\lumo4.log, since a
// message box shown at logon is easily closed unread.
namespace lumora {
namespace {

std::string LocalTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    char text[32];
    if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) == 0) {
        return "0000-00-00 00:00:00";
    }
    return text;
}

}  // namespace

void ReportToStderr(std::string_view message) noexcept {
    try {
        std::cerr << message << '\n' << std::flush;
    } catch (...) {
        // Nowhere left to report to; a message box may still work.
    }
}

void ReportApplierError(std::string_view message) noexcept {
    try {
        const auto prefix = PrefixPath();
        std::error_code ignored;
        std::filesystem::create_directories(prefix, ignored);
        std::ofstream log(prefix / L"lumo4.log", std::ios::binary | std::ios::app);
        log << LocalTimestamp() << ' ' << message << "\r\n";
    } catch (...) {
        // The report must never end the program in a new way.
    }
    ReportToStderr(message);
    try {
        const std::wstring text = WideFromUtf8(message);
        MessageBoxW(nullptr, text.c_str(), L"Lumo4", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    } catch (...) {
        // A text that is not UTF-8 was already logged as it is.
    }
}

}  // namespace lumora
