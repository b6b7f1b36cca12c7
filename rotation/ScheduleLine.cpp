#include "rotation/ScheduleLine.h"

#include <algorithm>

#include "platform/Error.h"
#include "platform/TextEncoding.h"

namespace lumora {

void CheckPathFitsLineFormats(std::string_view path) {
    // One pass with a plain test: find_first_of searches its set once per character.
    const auto breaksLine = [](char c) { return c == '|' || c == '\r' || c == '\n'; };
    if (std::any_of(path.begin(), path.end(), breaksLine)) {
        throw Error(ErrorKind::SchedulePathUnstorable, {std::string(path)});
    }
}

std::string FormatScheduleLine(std::string_view path, std::string_view letterText) {
    CheckPathFitsLineFormats(path);
    return std::string(path) + "|" + std::string(letterText);
}

ScheduleEntry ParseScheduleLine(std::string_view line) {
    ScheduleEntry entry;
    const auto bar = line.find('|');
    if (bar != std::string_view::npos) {
        entry.path = std::string(line.substr(0, bar));
    }
    if (!line.empty()) {
        // The last character, not the last byte: step back over UTF-8 continuation bytes.
        entry.letter = std::string(line.substr(Utf8CharacterStartBefore(line, line.size())));
    }
    return entry;
}

}  // namespace lumora
