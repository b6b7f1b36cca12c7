#include "common/TextLines.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/QuotedPath.h"
#include "platform/TextEncoding.h"

namespace lumora {

TextLines LoadTextLines(const std::filesystem::path& path, std::uint64_t byteLimit) {
    const std::string bytes = ReadWholeFile(path, byteLimit);
    if (std::string_view(bytes).starts_with(kUtf8Bom)) {
        std::string_view text = std::string_view(bytes).substr(kUtf8Bom.size());
        if (!IsValidUtf8(text)) {
            throw Error(ErrorKind::TextFileNotUtf8, {ShownPath(path)});
        }
        return SplitLines(text);
    }
    return SplitLines(Windows1251ToUtf8(bytes));
}

void SaveTextLines(const std::filesystem::path& path, const TextLines& lines) {
    std::string text;
    for (const auto& line : lines) {
        if (line.find_first_of("\r\n") != std::string::npos) {
            throw Error(ErrorKind::TextLineWithLineBreak, {line, ShownPath(path)});
        }
        if (!IsValidUtf8(line)) {
            throw Error(ErrorKind::TextLineNotUtf8, {ShownPath(path)});
        }
        text += line;
        text += "\r\n";
    }
    // The established format is Windows-1251; a name that does not fit it must not be mangled or
    // refused, so such a file is written whole as UTF-8 and marked as such. So is a text whose
    // Windows-1251 bytes begin as the mark does ("п»ї"): it would be read back as UTF-8.
    if (auto legacy = Utf8ToWindows1251(text); legacy && !legacy->starts_with(kUtf8Bom)) {
        WriteFileAtomically(path, *legacy);
    } else {
        WriteFileAtomically(path, std::string(kUtf8Bom) + text);
    }
}

}  // namespace lumora
