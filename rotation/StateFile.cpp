#include "rotation/StateFile.h"

#include "platform/Error.h"
#include "platform/IntegerText.h"

namespace lumora {

namespace {
constexpr std::string_view kDeleteLine = "delete file";
constexpr std::string_view kPendingLine = "pending file";
constexpr std::string_view kMonitorLine = "monitor picture";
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

namespace {

// The second lines of the records of this kind: records of two lines each start at line 2, after
// the delete mark when there is one; a record of another kind is passed over whole.
std::vector<std::string> RecordsOf(const TextLines& stateLines, std::string_view kind) {
    std::vector<std::string> records;
    std::size_t record = ReadDeleteMark(stateLines) ? 3 : 1;
    for (; record + 1 < stateLines.size(); record += 2) {
        if (stateLines[record] == kind) {
            records.push_back(stateLines[record + 1]);
        }
    }
    return records;
}

std::string FormatMonitorRecord(const MonitorShown& shown) {
    return std::to_string(shown.line) + "|" + shown.file + "|" + shown.letter;
}

// Neither a schedule path nor a generated bitmap's can hold "|" (CheckPathFitsLineFormats), so
// the file ends at the last one; the letter may be empty, as a schedule line's.
MonitorShown ParseMonitorRecord(const std::string& record) {
    const std::size_t first = record.find('|');
    const std::size_t last = record.rfind('|');
    std::optional<std::int32_t> line;
    if (first != std::string::npos && last != first) {
        try {
            line = ParseInt32(std::string_view(record).substr(0, first));
        } catch (const Error&) {
        }
    }
    if (!line || *line < 1 || last == first + 1) {
        throw Error(ErrorKind::StateMonitorRecordDamaged, {record});
    }
    return {*line, record.substr(first + 1, last - first - 1), record.substr(last + 1)};
}

}  // namespace

std::vector<std::string> ReadPendingBitmaps(const TextLines& stateLines) {
    return RecordsOf(stateLines, kPendingLine);
}

std::vector<MonitorShown> ReadMonitorPictures(const TextLines& stateLines) {
    std::vector<MonitorShown> pictures;
    for (const std::string& record : RecordsOf(stateLines, kMonitorLine)) {
        pictures.push_back(ParseMonitorRecord(record));
    }
    return pictures;
}

TextLines FormatStateLines(std::int32_t activeIndex,
                           const std::optional<std::string>& generatedBitmap,
                           const std::vector<std::string>& pendingBitmaps,
                           const std::vector<MonitorShown>& monitorPictures) {
    TextLines lines{"active=" + std::to_string(activeIndex)};
    if (generatedBitmap) {
        lines.emplace_back(kDeleteLine);
        lines.push_back(*generatedBitmap);
    }
    for (const std::string& pending : pendingBitmaps) {
        lines.emplace_back(kPendingLine);
        lines.push_back(pending);
    }
    for (const MonitorShown& shown : monitorPictures) {
        lines.emplace_back(kMonitorLine);
        lines.push_back(FormatMonitorRecord(shown));
    }
    return lines;
}

}  // namespace lumora
