#include "imaging/BmpSource.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "imaging/BmpFormat.h"
#include "platform/Error.h"
#include "platform/QuotedPath.h"
#include "platform/RandomAccessFile.h"

namespace lumora {
namespace {

[[noreturn]] void Damaged(const std::filesystem::path& path, ErrorKind reason,
                          std::vector<std::string> arguments = {}) {
    throw Error(ErrorKind::BmpDamaged, {ShownPath(path)}, Error(reason, std::move(arguments)));
}

// Reads a file through a buffer of its own. Every read is checked against the end of the file, so
// no offset taken from a damaged header can reach outside the file's bytes.
class FileReader {
public:
    explicit FileReader(const std::filesystem::path& path) : file_(path) {
        buffer_.resize(kBufferBytes);
    }

    const std::filesystem::path& Path() const { return file_.Path(); }
    std::uint64_t Size() const { return file_.Size(); }
    std::uint64_t Offset() const { return bufferStart_ + position_; }

    void Seek(std::uint64_t offset) {
        if (offset >= bufferStart_ && offset <= bufferStart_ + end_) {
            position_ = static_cast<std::size_t>(offset - bufferStart_);
            return;
        }
        // Past the end, the next read reports the file as cut short.
        bufferStart_ = std::min(offset, file_.Size());
        position_ = end_ = 0;
    }

    void Skip(std::uint64_t bytes) { Seek(Offset() + bytes); }

    // `missing` says what the file ends before (one of the BmpEndsIn... kinds).
    std::uint8_t Byte(ErrorKind missing) {
        if (position_ == end_ && !Refill()) {
            Damaged(Path(), missing);
        }
        return buffer_[position_++];
    }

    // The next `bytes` bytes in one piece, in the buffer, valid until the next read: a buffer that
    // holds only their start is read again from them on (and grows when they are more).
    const std::uint8_t* View(std::size_t bytes, ErrorKind missing) {
        if (end_ - position_ < bytes) {
            bufferStart_ += position_;
            position_ = 0;
            buffer_.resize(std::max(buffer_.size(), bytes));
            end_ = file_.ReadAt(bufferStart_, buffer_.data(), buffer_.size());
            if (end_ < bytes) {
                Damaged(Path(), missing);
            }
        }
        const std::uint8_t* at = buffer_.data() + position_;
        position_ += bytes;
        return at;
    }

    void Read(std::uint8_t* out, std::size_t bytes, ErrorKind missing) {
        while (bytes > 0) {
            if (position_ == end_ && !Refill()) {
                Damaged(Path(), missing);
            }
            const std::size_t chunk = std::min(bytes, end_ - position_);
            std::memcpy(out, buffer_.data() + position_, chunk);
            position_ += chunk;
            out += chunk;
            bytes -= chunk;
        }
    }

private:
    static constexpr std::size_t kBufferBytes = std::size_t{1} << 16;

    bool Refill() {
        bufferStart_ += end_;
        position_ = 0;
        end_ = file_.ReadAt(bufferStart_, buffer_.data(), buffer_.size());
        return end_ > 0;
    }

    RandomAccessFile file_;
    std::vector<std::uint8_t> buffer_;
    std::uint64_t bufferStart_ = 0;  // file offset of buffer_[0]
    std::size_t position_ = 0;
    std::size_t end_ = 0;
};

enum class Coding { Rgb, Rle8, Rle4, BitFields };

bool IsRle(Coding coding) {
    return coding == Coding::Rle8 || coding == Coding::Rle4;
}

// What the headers say, checked: every offset and size in it lies inside the file.
struct Header {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool topDown = false;
    std::uint16_t bitsPerPixel = 0;
    Coding coding = Coding::Rgb;
    std::array<std::uint32_t, 3> masks{};  // red, green, blue; for 16 and 32 bits per pixel
    std::uint64_t paletteOffset = 0;
    std::uint32_t paletteEntries = 0;  // usable entries, at most 2^bitsPerPixel
    std::uint32_t paletteEntryBytes = 4;
    std::uint64_t dataOffset = 0;
};

bool KnownHeaderSize(std::uint32_t bytes) {
    return bytes == bmp::kCoreHeaderBytes || (bytes >= 16 && bytes <= bmp::kOs2MaxHeaderBytes) ||
           bytes == bmp::kV4HeaderBytes || bytes == bmp::kV5HeaderBytes;
}

// OS/2 2.x headers are 16 to 64 bytes long; 40, 52 and 56 are Windows sizes (an OS/2 header of
// 40 bytes cannot be told apart and reads the same unless it uses OS/2's own compressions).
bool IsOs2Header(std::uint32_t bytes) {
    return bytes >= 16 && bytes <= bmp::kOs2MaxHeaderBytes && bytes != bmp::kInfoHeaderBytes &&
           bytes != bmp::kV2HeaderBytes && bytes != bmp::kV3HeaderBytes;
}

Coding CheckCoding(const std::filesystem::path& path, std::uint32_t compression, std::uint16_t bits,
                   bool os2) {
    switch (compression) {
        case bmp::kCompressionRgb:
            if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 &&
                bits != 32) {
                Damaged(path, ErrorKind::BmpBitsPerPixelInvalid, {std::to_string(bits)});
            }
            return Coding::Rgb;
        case bmp::kCompressionRle8:
            if (bits != 8) {
                Damaged(path, ErrorKind::BmpRle8Bits, {std::to_string(bits)});
            }
            return Coding::Rle8;
        case bmp::kCompressionRle4:
            if (bits != 4) {
                Damaged(path, ErrorKind::BmpRle4Bits, {std::to_string(bits)});
            }
            return Coding::Rle4;
        case bmp::kCompressionBitFields:
        case bmp::kCompressionAlphaBitFields:
            if (os2 && compression == bmp::kCompressionBitFields) {
                Damaged(path, ErrorKind::BmpHuffmanUnsupported);
            }
            if (bits != 16 && bits != 32) {
                Damaged(path, ErrorKind::BmpMasksBits, {std::to_string(bits)});
            }
            return Coding::BitFields;
        case bmp::kCompressionJpeg:
            if (os2) {
                Damaged(path, ErrorKind::BmpRle24Unsupported);
            }
            Damaged(path, ErrorKind::BmpEmbeddedJpeg);
        case bmp::kCompressionPng:
            Damaged(path, ErrorKind::BmpEmbeddedPng);
        default:
            Damaged(path, ErrorKind::BmpCompressionUnknown, {std::to_string(compression)});
    }
}

// The file header: the signature and where the pixel data begins.
void ReadFileHeader(FileReader& file, Header& header) {
    const std::uint64_t fileSize = file.Size();
    if (fileSize < bmp::kFileHeaderBytes + 4) {
        Damaged(file.Path(), ErrorKind::BmpFileTooShort, {std::to_string(fileSize)});
    }
    std::array<std::uint8_t, bmp::kFileHeaderBytes> fileHeader{};
    file.Read(fileHeader.data(), fileHeader.size(), ErrorKind::BmpEndsInHeader);
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M') {
        Damaged(file.Path(), ErrorKind::BmpSignatureMissing);
    }
    header.dataOffset = bmp::LoadU32(fileHeader.data() + 10);
}

// What the info header says beyond the Header's own fields, for the tables that follow it.
struct InfoHeader {
    std::uint32_t bytes = 0;
    std::uint32_t compression = bmp::kCompressionRgb;
    std::uint32_t colorsUsed = 0;
    std::array<std::uint8_t, bmp::kV5HeaderBytes> raw{};  // a short OS/2 2.x header reads as 0
};

// The info header, of any of the known sizes: the picture's size, bits per pixel and coding.
InfoHeader ReadInfoHeader(FileReader& file, Header& header) {
    const std::filesystem::path& path = file.Path();
    InfoHeader info;
    file.Read(info.raw.data(), 4, ErrorKind::BmpEndsInHeader);
    info.bytes = bmp::LoadU32(info.raw.data());
    if (!KnownHeaderSize(info.bytes)) {
        Damaged(path, ErrorKind::BmpHeaderSizeUnknown, {std::to_string(info.bytes)});
    }
    if (bmp::kFileHeaderBytes + info.bytes > file.Size()) {
        Damaged(path, ErrorKind::BmpHeaderCut, {std::to_string(file.Size())});
    }
    file.Read(info.raw.data() + 4, info.bytes - 4, ErrorKind::BmpEndsInHeader);

    const std::uint8_t* raw = info.raw.data();
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint16_t planes = 0;
    if (info.bytes == bmp::kCoreHeaderBytes) {
        width = bmp::LoadU16(raw + 4);
        height = bmp::LoadU16(raw + 6);
        planes = bmp::LoadU16(raw + 8);
        header.bitsPerPixel = bmp::LoadU16(raw + 10);
        header.paletteEntryBytes = 3;
    } else {
        width = static_cast<std::int32_t>(bmp::LoadU32(raw + 4));
        height = static_cast<std::int32_t>(bmp::LoadU32(raw + 8));
        planes = bmp::LoadU16(raw + 12);
        header.bitsPerPixel = bmp::LoadU16(raw + 14);
        info.compression = bmp::LoadU32(raw + 16);
        info.colorsUsed = bmp::LoadU32(raw + 32);
    }

    if (planes != 1) {
        Damaged(path, ErrorKind::BmpPlanesInvalid, {std::to_string(planes)});
    }
    if (width < 0) {
        Damaged(path, ErrorKind::BmpWidthNegative, {std::to_string(width)});
    }
    header.topDown = height < 0;
    height = height < 0 ? -height : height;
    CheckFilePictureSize(width, height, path);
    header.width = static_cast<std::int32_t>(width);
    header.height = static_cast<std::int32_t>(height);

    header.coding =
        CheckCoding(path, info.compression, header.bitsPerPixel, IsOs2Header(info.bytes));
    if (IsRle(header.coding) && header.topDown) {
        Damaged(path, ErrorKind::BmpRleTopDown);
    }
    return info;
}

// The colour masks: from a long header, after a 40-byte one, or the defaults of 16 and 32 bits
// per pixel. Returns where the colour table begins.
std::uint64_t ReadMasks(FileReader& file, const InfoHeader& info, Header& header) {
    std::uint64_t tablesOffset = bmp::kFileHeaderBytes + info.bytes;
    if (header.coding == Coding::BitFields) {
        if (info.bytes >= bmp::kV2HeaderBytes) {
            for (int i = 0; i < 3; ++i) {
                header.masks[i] = bmp::LoadU32(info.raw.data() + 40 + 4 * i);
            }
        } else {
            // A 40-byte header is followed by the masks (the alpha mask is not used here).
            const std::uint32_t maskBytes =
                info.compression == bmp::kCompressionAlphaBitFields ? 16 : 12;
            std::array<std::uint8_t, 16> masks{};
            file.Read(masks.data(), maskBytes, ErrorKind::BmpEndsInMasks);
            for (int i = 0; i < 3; ++i) {
                header.masks[i] = bmp::LoadU32(masks.data() + 4 * i);
            }
            tablesOffset += maskBytes;
        }
    } else if (header.bitsPerPixel == 16) {
        header.masks = {0x7C00, 0x03E0, 0x001F};
    } else if (header.bitsPerPixel == 32) {
        header.masks = {0xFF0000, 0x00FF00, 0x0000FF};
    }
    return tablesOffset;
}

// The colour table of 8 bits per pixel and fewer: how many of its entries the file holds.
void LocateColourTable(const FileReader& file, const InfoHeader& info, std::uint64_t tablesOffset,
                       Header& header) {
    header.paletteOffset = tablesOffset;
    if (header.bitsPerPixel > 8) {
        return;
    }
    const std::uint64_t fileSize = file.Size();
    const std::uint32_t maxEntries = std::uint32_t{1} << header.bitsPerPixel;
    const std::uint64_t declared = info.colorsUsed == 0 ? maxEntries : info.colorsUsed;
    if (declared > maxEntries && tablesOffset + declared * header.paletteEntryBytes > fileSize) {
        Damaged(file.Path(), ErrorKind::BmpPaletteTooLarge,
                {std::to_string(declared), std::to_string(fileSize)});
    }
    std::uint64_t entries = std::min<std::uint64_t>(declared, maxEntries);
    // A palette that the pixel data begins inside of is shorter than declared (OS/2 files
    // written with fewer colours than 2^bits say so only this way).
    if (header.dataOffset >= tablesOffset) {
        entries = std::min(entries, (header.dataOffset - tablesOffset) / header.paletteEntryBytes);
    }
    if (tablesOffset + entries * header.paletteEntryBytes > fileSize) {
        Damaged(file.Path(), ErrorKind::BmpPaletteCut, {std::to_string(fileSize)});
    }
    header.paletteEntries = static_cast<std::uint32_t>(entries);
}

// The pixel data begins after the tables and inside the file, and holds every row the header
// declares (run-length data is checked as it is decoded).
void CheckPixelData(const FileReader& file, std::uint64_t tablesOffset, const Header& header) {
    const std::uint64_t fileSize = file.Size();
    const std::string fileSizeText = std::to_string(fileSize);
    if (header.dataOffset < tablesOffset) {
        Damaged(file.Path(), ErrorKind::BmpDataOffsetInHeader, {std::to_string(header.dataOffset)});
    }
    if (header.dataOffset >= fileSize) {
        Damaged(file.Path(), ErrorKind::BmpDataOffsetPastEnd,
                {std::to_string(header.dataOffset), fileSizeText});
    }
    if (!IsRle(header.coding)) {
        // The padding of the last row may be missing; its pixels may not.
        const std::uint64_t needed =
            bmp::RowStride(header.width, header.bitsPerPixel) * (header.height - 1) +
            (static_cast<std::uint64_t>(header.width) * header.bitsPerPixel + 7) / 8;
        if (needed > fileSize - header.dataOffset) {
            Damaged(file.Path(), ErrorKind::BmpPixelsCut,
                    {std::to_string(needed), std::to_string(header.dataOffset), fileSizeText});
        }
    }
}

Header ReadHeader(FileReader& file) {
    Header header;
    ReadFileHeader(file, header);
    const InfoHeader info = ReadInfoHeader(file, header);
    const std::uint64_t tablesOffset = ReadMasks(file, info, header);
    LocateColourTable(file, info, tablesOffset, header);
    CheckPixelData(file, tablesOffset, header);
    return header;
}

// Blue, green, red for every possible index; entries the file lacks are black.
using Palette = std::array<std::array<std::uint8_t, 3>, 256>;

Palette ReadPalette(FileReader& file, const Header& header) {
    Palette palette{};
    file.Seek(header.paletteOffset);
    std::array<std::uint8_t, 4> entry{};
    for (std::uint32_t i = 0; i < header.paletteEntries; ++i) {
        file.Read(entry.data(), header.paletteEntryBytes, ErrorKind::BmpEndsInPalette);
        palette[i] = {entry[0], entry[1], entry[2]};
    }
    return palette;
}

// One colour channel of a bit-field pixel, scaled from its mask's range to 0..255 with rounding.
class ChannelScale {
public:
    explicit ChannelScale(std::uint32_t mask) : mask_(mask) {
        if (mask == 0) {
            return;  // an absent channel reads as 0
        }
        shift_ = static_cast<std::uint32_t>(std::countr_zero(mask));
        max_ = mask >> shift_;
        if (max_ <= 0xFFFF) {
            table_.resize(max_ + 1);
            for (std::uint32_t v = 0; v <= max_; ++v) {
                table_[v] = Scale(v);
            }
        }
    }

    std::uint8_t operator()(std::uint32_t pixel) const {
        if (max_ == 0) {
            return 0;
        }
        const std::uint32_t value = (pixel & mask_) >> shift_;  // never above max_
        return table_.empty() ? Scale(value) : table_[value];
    }

private:
    std::uint8_t Scale(std::uint32_t value) const {
        return static_cast<std::uint8_t>((std::uint64_t{value} * 255 + max_ / 2) / max_);
    }

    std::uint32_t mask_ = 0;
    std::uint32_t shift_ = 0;
    std::uint32_t max_ = 0;
    std::vector<std::uint8_t> table_;
};

}  // namespace

struct BmpSource::Decoder {
    explicit Decoder(const std::filesystem::path& path)
        : file(path),
          header(ReadHeader(file)),
          palette(ReadPalette(file, header)),
          red(header.masks[0]),
          green(header.masks[1]),
          blue(header.masks[2]) {
        file.Seek(header.dataOffset);
    }

    const std::uint8_t* StoredRowBytes();
    void ReadStoredRow(std::uint8_t* out);
    void ReadRleRow(std::uint8_t* out);

    FileReader file;
    const Header header;
    const Palette palette;
    const ChannelScale red;
    const ChannelScale green;
    const ChannelScale blue;
    const bool rle = IsRle(header.coding);
    const bool plain32 = header.bitsPerPixel == 32 && header.masks[0] == 0xFF0000 &&
                         header.masks[1] == 0x00FF00 && header.masks[2] == 0x0000FF;
    std::vector<std::uint8_t>
        row;                   // one decoded row, for rows that are not stored as they are given
    std::int32_t fileRow = 0;  // rows given so far, in file order

    // Run-length position: rleY counts rows from the bottom, as stored; rleX may pass the right
    // edge, where what is drawn is dropped. A delta may move it up past rows, which stay black.
    std::int64_t rleX = 0;
    std::int64_t rleY = 0;
    bool rleEnded = false;  // end of bitmap: every row after it is black
};

// The next stored row's pixel bytes, in the read buffer.
const std::uint8_t* BmpSource::Decoder::StoredRowBytes() {
    const std::uint32_t bits = header.bitsPerPixel;
    const auto width = static_cast<std::size_t>(header.width);
    file.Seek(header.dataOffset +
              bmp::RowStride(width, bits) * static_cast<std::uint64_t>(fileRow));
    return file.View((width * bits + 7) / 8, ErrorKind::BmpEndsInPixels);
}

void BmpSource::Decoder::ReadStoredRow(std::uint8_t* out) {
    const std::uint32_t bits = header.bitsPerPixel;
    const auto width = static_cast<std::size_t>(header.width);
    const std::uint8_t* in = StoredRowBytes();
    if (bits <= 8) {
        const std::uint32_t indexMask = (1u << bits) - 1;
        for (std::size_t x = 0; x < width; ++x, out += 3) {
            const std::size_t bit = x * bits;
            const std::uint32_t shift = 8 - bits - static_cast<std::uint32_t>(bit & 7);
            const auto& colour = palette[(in[bit >> 3] >> shift) & indexMask];
            out[0] = colour[0];
            out[1] = colour[1];
            out[2] = colour[2];
        }
    } else if (bits == 24) {
        std::memcpy(out, in, width * 3);
    } else if (plain32) {
        for (std::size_t x = 0; x < width; ++x, out += 3, in += 4) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    } else {
        const std::size_t step = bits / 8;
        for (std::size_t x = 0; x < width; ++x, out += 3, in += step) {
            const std::uint32_t pixel = bits == 16 ? bmp::LoadU16(in) : bmp::LoadU32(in);
            out[0] = blue(pixel);
            out[1] = green(pixel);
            out[2] = red(pixel);
        }
    }
}

// Run-length data: pixels it never sets stay black. Runs and deltas that go past a row's end or
// past the last row are clipped, as common decoders do: writers pad rows with runs past the edge
// (ImageMagick fills every row to a multiple of four pixels), and nothing lands outside the raster.
// The codes of a row are read when the row is asked for, so the file is read exactly as far as a
// whole decode reads it, and fails where a whole decode fails.
void BmpSource::Decoder::ReadRleRow(std::uint8_t* out) {
    std::memset(out, 0, static_cast<std::size_t>(header.width) * 3);
    if (rleEnded || rleY > fileRow) {
        return;  // skipped by a delta, or after the end of the bitmap
    }
    const bool fourBits = header.coding == Coding::Rle4;
    const std::int64_t width = header.width;
    constexpr ErrorKind cut = ErrorKind::BmpRleCut;
    auto put = [&](std::uint8_t index) {
        if (rleX < width) {
            std::memcpy(out + rleX * 3, palette[index].data(), 3);
        }
        ++rleX;
    };
    std::array<std::uint8_t, 256> literal{};
    for (;;) {
        const std::uint8_t count = file.Byte(cut);
        const std::uint8_t value = file.Byte(cut);
        if (count > 0) {
            // Past the edge every position is alike: the rest of the run is simply not drawn.
            for (int i = 0; i < count && rleX < width; ++i) {
                put(fourBits ? ((i & 1) ? value & 0x0F : value >> 4) : value);
            }
            continue;
        }
        switch (value) {
            case 0:  // end of line
                rleX = 0;
                ++rleY;
                return;
            case 1:  // end of bitmap
                rleEnded = true;
                return;
            case 2: {  // move right and up; the column is kept
                const std::uint8_t right = file.Byte(cut);
                const std::uint8_t up = file.Byte(cut);
                rleX += right;
                rleY += up;
                if (up > 0) {
                    return;
                }
                break;
            }
            default: {  // `value` pixels stored literally, padded to a whole 16-bit word
                const std::size_t bytes = fourBits ? (value + 1u) / 2 : value;
                file.Read(literal.data(), bytes, cut);
                for (int i = 0; i < value; ++i) {
                    put(fourBits ? ((i & 1) ? literal[i / 2] & 0x0F : literal[i / 2] >> 4)
                                 : literal[i]);
                }
                if (bytes & 1) {
                    file.Byte(cut);
                }
                break;
            }
        }
    }
}

BmpSource::BmpSource(const std::filesystem::path& path)
    : decoder_(std::make_unique<Decoder>(path)) {}

BmpSource::~BmpSource() = default;

const std::filesystem::path& BmpSource::Path() const {
    return decoder_->file.Path();
}

PictureSize BmpSource::Size() const {
    return {decoder_->header.width, decoder_->header.height};
}

bool BmpSource::BottomUp() const {
    return !decoder_->header.topDown;
}

std::int32_t BmpSource::NextRowY() const {
    const Decoder& d = *decoder_;
    return d.header.topDown ? d.fileRow : d.header.height - 1 - d.fileRow;
}

void BmpSource::ReadRow(std::uint8_t* bgr) {
    Decoder& d = *decoder_;
    if (d.fileRow >= d.header.height) {
        throw Error(ErrorKind::BmpRowsAllRead, {ShownPath(d.file.Path())});
    }
    if (d.rle) {
        d.ReadRleRow(bgr);
    } else {
        d.ReadStoredRow(bgr);
    }
    ++d.fileRow;
}

const std::uint8_t* BmpSource::ReadRow() {
    Decoder& d = *decoder_;
    if (d.fileRow >= d.header.height) {
        throw Error(ErrorKind::BmpRowsAllRead, {ShownPath(d.file.Path())});
    }
    const std::uint8_t* bgr = nullptr;
    if (!d.rle && d.header.bitsPerPixel == 24) {
        bgr = d.StoredRowBytes();
    } else {
        d.row.resize(static_cast<std::size_t>(d.header.width) * 3);
        if (d.rle) {
            d.ReadRleRow(d.row.data());
        } else {
            d.ReadStoredRow(d.row.data());
        }
        bgr = d.row.data();
    }
    ++d.fileRow;
    return bgr;
}

}  // namespace lumora
