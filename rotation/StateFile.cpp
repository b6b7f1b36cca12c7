#include "rotation/StateFile.h"

#include "platform/IntegerText.h"

namespace lumora {

namespace {
constexpr std::string_view kDeleteLine = "delete file";
constexpr std::string_view kPendingLine = "pending file";
}  // namespace

std::optional<std::string> ReadDeleteMark(const TextLines& stateLines) {
    if (stateLines.size() < 2 || stateLines[1] != kDeleteLine) {
        return std::nullopt;
    }
    // Writers never write line 2 without line 3; a hand-made file that does has nothing to delete.
    if (stateLines.size() < 3) {
        return std::nullopt;
    }
    return stateLines[2];
}

std::optional<std::int32_t> ReadActiveIndex(const TextLines& stateLines) {
    if (stateLines.empty() || stateLines[0].find("active") == std::string::npos) {
        return std::nullopt;
    }
    const std::string& line = stateLines[0];
    // Without "=" the whole line is taken as the index text, and it is no whole number.
    const auto equals = line.find('=');
    const auto indexStart = equals == std::string::npos ? 0 : equals + 1;
    return ParseInt32(std::string_view(line).substr(indexStart));
}

std::vector<std::string> ReadPendingBitmaps(const TextLines& stateLines) {
    std::vector<std::string> pending;
    // Records of two lines each start at line 2, after the delete mark when there is one; a record
    // of another kind is passed over whole.
    std::size_t record = ReadDeleteMark(stateLines) ? 3 : 1;
    for (; record + 1 < stateLines.size(); record += 2) {
        if (stateLines[record] == kPendingLine) {
            pending.push_back(stateLines[record + 1]);
        }
    }
    return pending;
}

TextLines FormatStateLines(std::int32_t activeIndex,
                           const std::optional<std::string>& generatedBitmap,
                           const std::vector<std::string>& pendingBitmaps) {
    TextLines lines{"active=" + std::to_string(activeIndex)};
    if (generatedBitmap) {
        lines.emplace_back(kDeleteLine);
        lines.push_back(*generatedBitmap);
    }
    for (const std::string& pending : pendingBitmaps) {
        lines.emplace_back(kPendingLine);
        lines.push_back(pending);
    }
    return lines;
}

}  // namespace lumora
