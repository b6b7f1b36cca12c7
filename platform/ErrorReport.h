#pragma once

#include <string_view>

namespace lumora {

// The applier's report of the error that ended its step: the text goes to stderr and is appended,
// with a timestamp, to <prefix>/lumo4.log. Never throws.
void ReportApplierError(std::string_view message) noexcept;

// Writes the message and a line end to stderr. Never throws.
void ReportToStderr(std::string_view message) noexcept;

// Appends the message to <prefix>/<logName>, each of its lines with a timestamp and ending in
// `lineEnd` (Windows' own logs end theirs in CR LF). Never throws.
void AppendToLog(std::string_view logName, std::string_view message,
                 std::string_view lineEnd = "\n") noexcept;

}  // namespace lumora
