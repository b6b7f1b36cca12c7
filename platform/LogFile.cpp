#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/ErrorReport.h"
#include "platform/LineSplitting.h"
#include "platform/LocalTime.h"
#include "platform/Prefix.h"

namespace lumora {
namespace {

std::string LocalTimestamp() {
    const std::tm local = LocalTimeNow();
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
        // Nowhere left to report to; a log may still work.
    }
}

void AppendToLog(std::string_view logName, std::string_view message,
                 std::string_view lineEnd) noexcept {
    try {
        const auto prefix = PrefixPath();
        std::error_code ignored;
        std::filesystem::create_directories(prefix, ignored);
        std::ofstream log(prefix / logName, std::ios::binary | std::ios::app);
        // Every line of a report of several lines carries the time, so that each reads alone.
        const std::string timestamp = LocalTimestamp();
        std::string text;
        for (const std::string& line : SplitLines(message)) {
            text.append(timestamp).append(1, ' ').append(line).append(lineEnd);
        }
        log << text;
    } catch (...) {
        // The report must never end the program in a new way.
    }
}

}  // namespace lumora
