/*
 * Reads numbered lines through a 64 KiB window over the file, which Buffered refills whenever an
 * offset falls outside it. SeekLine moves forward from the current line by counting line ends, or
 * starts again after the byte-order mark for an earlier line. Line then copies bytes up to the
 * next CR or LF and decodes them. offset_, line_ and afterCr_ together hold the position between
 * calls. afterCr_ links a CR that ended one line to an LF that may begin the next window;
 * AtLineStart skips that LF.
 */
#include "common/TextLineReader.h"

#include <algorithm>
#include <string_view>

#include "common/LineEnds.h"
#include "platform/Error.h"
#include "platform/QuotedPath.h"
#include "platform/TextEncoding.h"

namespace lumora {

namespace {

constexpr std::size_t kBufferSize = std::size_t{64} << 10;
// Counted a piece at a time, so that finding the end asked for inside a piece walks few bytes.
constexpr std::size_t kCountedPiece = 4096;

}  // namespace

TextLineReader::TextLineReader(const std::filesystem::path& path) : file_(path) {
    buffer_.resize(kBufferSize);
    // The mark is looked for only in the first window, which Buffered(0) reads.
    if (Buffered(0) >= kUtf8Bom.size() &&
        std::string_view(buffer_.data(), kUtf8Bom.size()) == kUtf8Bom) {
        utf8_ = true;
        textStart_ = kUtf8Bom.size();
    }
    offset_ = textStart_;
}

std::size_t TextLineReader::Buffered(std::uint64_t offset) {
    // Refills only when the offset is outside the window; at or past the end of the file the
    // window becomes empty without a read.
    if (offset < bufferOffset_ || offset >= bufferOffset_ + bufferSize_) {
        bufferOffset_ = offset;
        bufferSize_ =
            offset < file_.Size() ? file_.ReadAt(offset, buffer_.data(), buffer_.size()) : 0;
    }
    return static_cast<std::size_t>(bufferOffset_ + bufferSize_ - offset);
}

bool TextLineReader::AtLineStart() {
    if (Buffered(offset_) == 0) {
        return false;
    }
    if (afterCr_ && ByteAt(offset_) == '\n') {
        ++offset_;
        afterCr_ = false;
        return Buffered(offset_) > 0;
    }
    return true;
}

bool TextLineReader::SeekLine(std::size_t number) {
    if (number == 0) {
        return false;
    }
    // Counting only runs forward, so an earlier line means counting again from textStart_.
    if (number < line_) {
        offset_ = textStart_;
        line_ = 1;
        afterCr_ = false;
    }
    std::size_t toPass = number - line_;
    while (toPass > 0) {
        std::size_t available = Buffered(offset_);
        if (available == 0) {
            return false;
        }
        const char* bytes = &buffer_[offset_ - bufferOffset_];
        const auto passWhole = [&](std::size_t piece, std::size_t ends) {
            toPass -= ends;
            line_ += ends;
            afterCr_ = bytes[piece - 1] == '\r';
            offset_ += piece;
            bytes += piece;
            available -= piece;
        };
        // All that is buffered at once; where the end asked for is in it, piece by piece.
        std::size_t ends = CountLineEnds(bytes, available, afterCr_);
        // The whole window is counted first; when the end asked for is not in it, the whole window
        // is passed at once.
        if (ends < toPass) {
            passWhole(available, ends);
            continue;
        }
        for (;;) {
            // 4096-byte pieces keep the byte-by-byte walk below within one piece.
            const std::size_t piece = std::min(available, kCountedPiece);
            ends = CountLineEnds(bytes, piece, afterCr_);
            if (ends >= toPass) {
                break;
            }
            passWhole(piece, ends);
        }
        // The end asked for is in this piece: walk to it.
        for (std::size_t i = 0;; ++i) {
            const bool cr = bytes[i] == '\r';
            if (cr || (bytes[i] == '\n' && !afterCr_)) {
                ++line_;
                if (--toPass == 0) {
                    // Just past the end that was asked for; after a CR this is an LF that
                    // AtLineStart skips.
                    offset_ += i + 1;
                    afterCr_ = cr;
                    break;
                }
            }
            afterCr_ = cr;
        }
    }
    return AtLineStart();
}

bool TextLineReader::HasLine(std::size_t number) {
    return SeekLine(number);
}

std::optional<std::string> TextLineReader::Line(std::size_t number) {
    if (!SeekLine(number)) {
        return std::nullopt;
    }
    std::string bytes;
    // The copy can span several windows; reaching the end of the file also ends the line.
    for (std::size_t available = Buffered(offset_); available > 0; available = Buffered(offset_)) {
        const char* start = &buffer_[offset_ - bufferOffset_];
        const char* end =
            std::find_if(start, start + available, [](char c) { return c == '\r' || c == '\n'; });
        bytes.append(start, end);
        offset_ += static_cast<std::uint64_t>(end - start);
        if (end != start + available) {
            // Recorded so that the next SeekLine, for the following line, skips the LF of a CR LF.
            afterCr_ = *end == '\r';
            ++offset_;
            break;
        }
    }
    ++line_;
    if (!utf8_) {
        // Without the mark, the bytes are decoded as Windows-1251.
        return Windows1251ToUtf8(bytes);
    }
    if (!IsValidUtf8(bytes)) {
        throw Error(ErrorKind::TextFileNotUtf8, {ShownPath(file_.Path())});
    }
    return bytes;
}

std::size_t TextLineReader::LineCount() {
    offset_ = textStart_;
    line_ = 1;
    afterCr_ = false;
    std::size_t ends = 0;
    bool endsInLineEnd = true;
    for (std::size_t available = Buffered(offset_); available > 0; available = Buffered(offset_)) {
        const char* bytes = &buffer_[offset_ - bufferOffset_];
        // Example: "a\r\nb" gives one end, and the last byte is not an end, so 2 lines. "a\r\n"
        // gives 1, and an empty file gives 0.
        ends += CountLineEnds(bytes, available, afterCr_);
        afterCr_ = bytes[available - 1] == '\r';
        endsInLineEnd = afterCr_ || bytes[available - 1] == '\n';
        offset_ += available;
    }
    // Back at the start for the next line asked for.
    offset_ = textStart_;
    afterCr_ = false;
    return ends + (endsInLineEnd ? 0 : 1);
}

}  // namespace lumora
