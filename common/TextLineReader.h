#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/RandomAccessFile.h"

namespace lumora {

// One line of a schedule, state or list file at a time, read by its number, so that what a step
// costs does not grow with the list: the lines before it are only counted (common/LineEnds), and
// only the line asked for is decoded. Lines, line ends and encodings are those of LoadTextLines: a
// file starting with the UTF-8 byte-order mark is UTF-8, any other is Windows-1251. The file is the
// one opened; a file renamed over it later is not seen.
class TextLineReader {
public:
    // Error naming the file when it cannot be opened.
    explicit TextLineReader(const std::filesystem::path& path);

    // Line `number` (from 1) as UTF-8, or nothing when the file has fewer lines. Reads on from the
    // last line asked for, or from the start for an earlier one. Error naming the file when it
    // cannot be read or when the line is not valid UTF-8 in a UTF-8 file.
    std::optional<std::string> Line(std::size_t number);

    // Whether the file has line `number` (from 1), without decoding it.
    bool HasLine(std::size_t number);

    // The number of lines; reads the whole file.
    std::size_t LineCount();

private:
    // Moves to the start of line `number`; false when the file ends before it.
    bool SeekLine(std::size_t number);
    // Passes over the LF of a CR LF whose CR ended the last line; false at the end of the file.
    bool AtLineStart();
    // The buffered bytes from `offset` on (at least one, unless the file ends there).
    std::size_t Buffered(std::uint64_t offset);
    char ByteAt(std::uint64_t offset) { return buffer_[offset - bufferOffset_]; }

    RandomAccessFile file_;
    bool utf8_ = false;
    std::uint64_t textStart_ = 0;
    std::uint64_t offset_ = 0;  // where line `line_` starts, or its CR LF's LF when afterCr_
    std::size_t line_ = 1;      // the line at offset_
    bool afterCr_ = false;      // the byte before offset_ is a CR that ended a line
    std::vector<char> buffer_;
    std::uint64_t bufferOffset_ = 0;
    std::size_t bufferSize_ = 0;
};

}  // namespace lumora
