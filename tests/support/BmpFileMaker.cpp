/*
 * Turns a BmpFileMaker's settings into the bytes of a bitmap file and, separately, into the
 * picture a reader should show for it. Bytes lays out the 14-byte file header, an info header cut
 * to headerBytes, mask and palette tables, filler, the pixel data from PixelData and an optional
 * trailing profile, with override fields and truncation applied last. PixelData returns hand-made
 * data as given, or encodes values as padded rows or, through RleRowEncoder, as run-length codes.
 * Pixels maps the same values through palette or masks, reading them as width times height
 * entries, which PixelData checks.
 */
#include "tests/support/BmpFileMaker.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

namespace lumora::test {
namespace {

// Compression codes that change how pixels are stored or mapped; any other value, 0 included,
// makes PixelData write plain padded rows.
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kAlphaBitFields = 6;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;

// Writes the low 16 bits little-endian into bytes that already exist; nothing is appended, so out
// must be long enough.
void Put16(std::string& out, std::size_t at, std::uint32_t value) {
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// Low half first, so 0x12345678 lands as 78 56 34 12.
void Put32(std::string& out, std::size_t at, std::uint32_t value) {
    Put16(out, at, value & 0xFFFF);
    Put16(out, at + 2, value >> 16);
}

std::string Le32(std::uint32_t value) {
    std::string out(4, '\0');
    Put32(out, 0, value);
    return out;
}

// Header sizes whose layout has room for masks at offset 40; with any other size, 40 included,
// Bytes writes the masks after the header as a table.
bool MasksInHeader(std::uint32_t headerBytes) {
    return headerBytes == 52 || headerBytes == 56 || headerBytes == 108 || headerBytes == 124;
}

// Run-length codes of one row (pixels already extended past the row's end where asked).
class RleRowEncoder {
public:
    // Appends to the caller's string, which must outlive the encoder; with fourBits, counts still
    // count pixels but each data byte holds two.
    RleRowEncoder(bool fourBits, std::string& out) : fourBits_(fourBits), out_(out) {}

    // Greedy: a skipped stretch becomes deltas, three or more equal pixels an encoded run,
    // anything else a literal. Example at 8 bits, row 5,5,5,5,1,2,3,7,7: run bytes 4 5, then the
    // literal 0 5 1 2 3 7 7 padded with 0; the final 7,7 joins the literal because no third 7
    // follows.
    void Encode(const std::vector<std::uint32_t>& row) {
        const std::size_t n = row.size();
        std::size_t i = 0;
        while (i < n) {
            if (row[i] == kSkippedPixel) {
                std::size_t j = i;
                while (j < n && row[j] == kSkippedPixel) {
                    ++j;
                }
                if (j == n) {
                    return;  // the end of line skips the rest
                }
                // Each delta moves right by at most 255 columns and no rows, so a gap of 300
                // becomes deltas of 255 and 45.
                for (std::size_t left = j - i; left > 0;) {
                    const std::size_t step = std::min<std::size_t>(left, 255);
                    Codes({0, 2, static_cast<std::uint8_t>(step), 0});
                    left -= step;
                }
                i = j;
                continue;
            }
            std::size_t j = i + 1;
            // A run stops at 255 because its count is one byte.
            while (j < n && row[j] == row[i] && j - i < 255) {
                ++j;
            }
            if (j - i >= 3) {
                Run(j - i, row[i]);
                i = j;
                continue;
            }
            // A literal stretch ends where a run of three, a skipped pixel or 255 pixels begin.
            std::size_t k = i;
            while (k < n && row[k] != kSkippedPixel && k - i < 255 &&
                   !(k + 2 < n && row[k] == row[k + 1] && row[k] == row[k + 2])) {
                ++k;
            }
            if (k - i < 3) {  // absolute mode needs three pixels at least
                // Counts 0, 1 and 2 are escapes in absolute mode, so one or two odd pixels go out
                // as runs of one.
                for (; i < k; ++i) {
                    Run(1, row[i]);
                }
                continue;
            }
            Literal(row, i, k);
            i = k;
        }
    }

    // Public because PixelData ends each row with end-of-line or end-of-bitmap codes through it.
    void Codes(std::initializer_list<std::uint8_t> bytes) {
        for (std::uint8_t b : bytes) {
            out_.push_back(static_cast<char>(b));
        }
    }

private:
    void Run(std::size_t count, std::uint32_t index) {
        // At 4 bits both nibbles get the index, so every pixel of the run takes it: index 3 gives
        // the byte 0x33.
        const auto value = static_cast<std::uint8_t>(fourBits_ ? (index << 4) | index : index);
        Codes({static_cast<std::uint8_t>(count), value});
    }

    // Pixels go two per byte at 4 bits, the first in the high nibble, and the data is padded to an
    // even byte count. Example: 4-bit pixels 1,2,3 give 0 3 0x12 0x30, two data bytes and no pad.
    void Literal(const std::vector<std::uint32_t>& row, std::size_t from, std::size_t to) {
        Codes({0, static_cast<std::uint8_t>(to - from)});
        std::size_t bytes = 0;
        for (std::size_t i = from; i < to; ++i) {
            if (!fourBits_) {
                Codes({static_cast<std::uint8_t>(row[i])});
                ++bytes;
            } else if ((i - from) % 2 == 0) {
                Codes({static_cast<std::uint8_t>(row[i] << 4)});
                ++bytes;
            } else {
                // The odd pixel of a pair fills the low nibble of the byte just written.
                out_.back() = static_cast<char>(out_.back() | static_cast<char>(row[i]));
            }
        }
        // Absolute-mode data must end on a 16-bit boundary.
        if (bytes % 2 == 1) {
            Codes({0});
        }
    }

    bool fourBits_;
    std::string& out_;
};

// Shifts the masked bits down to bit 0 and scales them from 0..max to 0..255 with rounding; a zero
// mask reads as 0. Example: mask 0x7C00 has max 31, and a field of 16 gives 16*255/31 = 131.6, so
// 132.
std::uint8_t ScaledChannel(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0) {
        return 0;
    }
    const std::uint32_t max = mask >> std::countr_zero(mask);
    const std::uint32_t value = (pixel & mask) >> std::countr_zero(mask);
    return static_cast<std::uint8_t>(std::lround(value * 255.0 / max));
}

}  // namespace

std::string BmpFileMaker::PixelData() const {
    if (pixelData) {
        return *pixelData;
    }
    // A mismatch is a mistake in the case itself, so it throws instead of writing a short file.
    if (values.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::logic_error("BmpFileMaker: values do not fill width x height");
    }
    // File row 0 is the bottom row unless topDown: with height 3 bottom-up, file row 0 reads row 2
    // of values.
    auto rowValues = [&](std::int32_t fileRow) {
        const std::int32_t y = topDown ? fileRow : height - 1 - fileRow;
        const auto begin = values.begin() + static_cast<std::ptrdiff_t>(y) * width;
        return std::vector<std::uint32_t>(begin, begin + width);
    };
    std::string out;
    if (compression == kRle8 || compression == kRle4) {
        RleRowEncoder encoder(compression == kRle4, out);
        for (std::int32_t fileRow = 0; fileRow < height; ++fileRow) {
            std::vector<std::uint32_t> row = rowValues(fileRow);
            // Repeats the last pixel rleRowOverrun times, so the codes describe more pixels than
            // the row holds.
            row.insert(row.end(), rleRowOverrun, row.back());
            encoder.Encode(row);
            // Looks at the first height-1-fileRow rows of values, which in a bottom-up file are
            // the rows not yet written; when all of them are skipped, the stream ends with end of
            // bitmap instead of further lines.
            const bool restSkipped = std::all_of(
                values.begin(),
                values.begin() + static_cast<std::ptrdiff_t>(height - 1 - fileRow) * width,
                [](std::uint32_t v) { return v == kSkippedPixel; });
            if (fileRow == height - 1 || restSkipped) {
                encoder.Codes({0, 1});  // end of bitmap
                break;
            }
            encoder.Codes({0, 0});  // end of line
        }
        return out;
    }
    // Bits per row rounded up to whole 32-bit words: 5 pixels at 4 bits take 20 bits, so 4 bytes;
    // 3 pixels at 24 bits take 72 bits, so 12 bytes.
    const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    for (std::int32_t fileRow = 0; fileRow < height; ++fileRow) {
        std::string row(stride, '\0');
        const std::vector<std::uint32_t> pixels = rowValues(fileRow);
        for (std::size_t x = 0; x < pixels.size(); ++x) {
            const std::uint32_t v = pixels[x];
            // Sub-byte pixels fill each byte from its high bits: at 4 bits pixel 0 shifts by 4 and
            // pixel 1 by 0.
            if (bits < 8) {
                const std::size_t bit = x * bits;
                row[bit / 8] = static_cast<char>(row[bit / 8] | (v << (8 - bits - bit % 8)));
            } else if (bits == 8) {
                row[x] = static_cast<char>(v);
            } else if (bits == 16) {
                Put16(row, 2 * x, v);
            } else if (bits == 24) {
                row[3 * x] = static_cast<char>(v & 0xFF);
                row[3 * x + 1] = static_cast<char>((v >> 8) & 0xFF);
                row[3 * x + 2] = static_cast<char>((v >> 16) & 0xFF);
            } else {
                Put32(row, 4 * x, v);
            }
        }
        out += row;
    }
    return out;
}

std::string BmpFileMaker::Bytes() const {
    std::string info(headerBytes, '\0');
    // A top-down height is stored as the two's complement of its negative; the 12-byte header
    // keeps the low 16 bits, so -4 becomes 0xFFFC.
    const auto storedHeight = static_cast<std::uint32_t>(topDown ? -height : height);
    const std::string pixels = PixelData();
    if (headerBytes == 12) {
        Put16(info, 4, static_cast<std::uint32_t>(width));
        Put16(info, 6, storedHeight);
        Put16(info, 8, planes);
        Put16(info, 10, bits);
    } else {
        // Fields a short OS/2 2.x header has no room for are left out.
        const std::uint32_t fields[] = {
            static_cast<std::uint32_t>(width),
            storedHeight,
            planes | (std::uint32_t{bits} << 16),
            compression,
            imageSizeField.value_or(static_cast<std::uint32_t>(pixels.size())),
            static_cast<std::uint32_t>(xPixelsPerMetre),
            static_cast<std::uint32_t>(yPixelsPerMetre),
            colorsUsed.value_or(static_cast<std::uint32_t>(palette.size())),
            0};
        // A field goes to offset 4+4i only if it ends inside the header: a 16-byte header takes
        // width, height, and planes with bits at 12 and 14, while 64 bytes take all nine, up to
        // offset 36.
        for (std::size_t i = 0; i < std::size(fields) && 8 + 4 * i <= headerBytes; ++i) {
            Put32(info, 4 + 4 * i, fields[i]);
        }
        // Masks start at offset 40 and stop at the header's end, so a 52-byte header holds three
        // and a 56-byte one four.
        if (MasksInHeader(headerBytes)) {
            for (std::size_t i = 0; i < masks.size() && 44 + 4 * i <= headerBytes; ++i) {
                Put32(info, 40 + 4 * i, masks[i]);
            }
        }
        if (headerBytes >= 108) {
            // Offset 56 holds the colour space type in version 4 and 5 headers.
            Put32(info, 56, colourSpace);
        }
    }
    Put32(info, 0, headerBytes);

    std::string tables;
    // Headers without room for masks, 40 among them, get them as a table right after the header.
    if (!MasksInHeader(headerBytes)) {
        for (std::uint32_t mask : masks) {
            tables += Le32(mask);
        }
    }
    for (std::uint32_t colour : palette) {
        // Le32 yields blue, green, red, 0, so a 3-byte entry drops the last byte.
        tables += Le32(colour).substr(0, paletteEntryBytes);
    }
    tables += std::string(gapBeforePixels, '\xA5');

    // 14 is the size of the file header; the filler is counted, so the offset points past it.
    const auto dataOffset = static_cast<std::uint32_t>(14 + info.size() + tables.size());
    // The version 5 profile offset counts from the info header's start, hence the minus 14: with
    // pixels at 138 and 16 pixel bytes, the profile at file offset 154 is recorded as 140.
    if (!profile.empty() && headerBytes == 124) {
        Put32(info, 112, static_cast<std::uint32_t>(dataOffset + pixels.size() - 14));
        Put32(info, 116, static_cast<std::uint32_t>(profile.size()));
    }
    const auto total = static_cast<std::uint32_t>(dataOffset + pixels.size() + profile.size());
    // Override fields replace the computed size, offset and reserved values, so a case can store
    // values that disagree with the file.
    std::string bytes = "BM" + Le32(fileSizeField.value_or(total)) + Le32(reservedField) +
                        Le32(dataOffsetField.value_or(dataOffset)) + info + tables + pixels +
                        profile;
    // Only shortens; a cutTo past the end leaves the file whole.
    if (cutTo) {
        bytes.resize(std::min(bytes.size(), *cutTo));
    }
    return bytes;
}

// Built from values alone, not from the written bytes, so hand-made pixelData has no effect on it.
RasterBitmap BmpFileMaker::Pixels() const {
    RasterBitmap bitmap(width, height);
    const bool fields = compression == kBitFields || compression == kAlphaBitFields;
    // Without bit-field compression or with fewer than three masks, 16-bit pixels read as 5-5-5
    // and wider ones as 8-8-8, and any alpha is dropped.
    std::uint32_t red = bits == 16 ? 0x7C00 : 0xFF0000;
    std::uint32_t green = bits == 16 ? 0x03E0 : 0x00FF00;
    std::uint32_t blue = bits == 16 ? 0x001F : 0x0000FF;
    if (fields && masks.size() >= 3) {
        red = masks[0];
        green = masks[1];
        blue = masks[2];
    }
    // Only the first 2^bits palette entries can be addressed, and above 8 bits none. Example: 1
    // bit with a 4-entry palette leaves 2, so index 2 shows black.
    const std::size_t entries =
        std::min<std::size_t>(palette.size(), bits <= 8 ? std::size_t{1} << bits : 0);
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint8_t* out = bitmap.Row(y);
        // Three bytes per pixel, the lowest byte of 0xRRGGBB first.
        for (std::int32_t x = 0; x < width; ++x, out += 3) {
            const std::uint32_t v = values[static_cast<std::size_t>(y) * width + x];
            std::uint32_t rgb = 0;
            if (v == kSkippedPixel) {
                rgb = 0;
            } else if (bits <= 8) {
                rgb = v < entries ? palette[v] : 0;
            } else if (bits == 24) {
                // At 24 bits the stored value already is 0xRRGGBB.
                rgb = v;
            } else {
                rgb = (std::uint32_t{ScaledChannel(v, red)} << 16) |
                      (std::uint32_t{ScaledChannel(v, green)} << 8) | ScaledChannel(v, blue);
            }
            out[0] = static_cast<std::uint8_t>(rgb);
            out[1] = static_cast<std::uint8_t>(rgb >> 8);
            out[2] = static_cast<std::uint8_t>(rgb >> 16);
        }
    }
    return bitmap;
}

}  // namespace lumora::test
