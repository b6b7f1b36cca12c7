#include "imaging/BmpWriter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "imaging/BmpFormat.h"
#include "platform/Error.h"
#include "platform/FileReplacement.h"

namespace lumora {
namespace {

constexpr std::uint32_t kHeadersBytes = bmp::kFileHeaderBytes + bmp::kInfoHeaderBytes;

std::array<std::uint8_t, kHeadersBytes> Headers(std::int32_t width, std::int32_t height,
                                                std::uint32_t imageBytes,
                                                const BmpReservedBytes& reserved) {
    std::array<std::uint8_t, kHeadersBytes> bytes{};
    bytes[0] = 'B';
    bytes[1] = 'M';
    bmp::StoreU32(&bytes[2], kHeadersBytes + imageBytes);
    std::copy(reserved.begin(), reserved.end(), &bytes[6]);
    bmp::StoreU32(&bytes[10], kHeadersBytes);
    std::uint8_t* info = &bytes[bmp::kFileHeaderBytes];
    bmp::StoreU32(info, bmp::kInfoHeaderBytes);
    bmp::StoreU32(info + 4, static_cast<std::uint32_t>(width));
    bmp::StoreU32(info + 8, static_cast<std::uint32_t>(height));  // positive: bottom-up
    bmp::StoreU16(info + 12, 1);                                  // planes
    bmp::StoreU16(info + 14, 24);                                 // bits per pixel
    bmp::StoreU32(info + 16, bmp::kCompressionRgb);
    bmp::StoreU32(info + 20, imageBytes);
    bmp::StoreU32(info + 24, bmp::kPixelsPerMetre96Dpi);
    bmp::StoreU32(info + 28, bmp::kPixelsPerMetre96Dpi);
    return bytes;  // no palette: colours used and important stay 0
}

}  // namespace

// Rows are gathered in a band of consecutive file rows and written with one call per band: a
// wallpaper arrives a span at a time (a row, or the picture's part of a row between bars), and a
// write per span costs more than resampling the row. The file is zero from Resize() on, so a band
// is written whole, blank rows, bars and the rows' padding included, as long as it covers no row
// that an earlier band already wrote; such a row (rows coming back in a later band, which the
// composers never do but the interface allows) is written span by span instead. The band is
// reused without clearing it: each row keeps the one stretch of bytes its spans filled, and only
// what lies outside it is zeroed when the band is written (bars are narrow, whole rows need none).
struct BmpRowWriter::Impl {
    static constexpr std::size_t kBandBytes = 256 * 1024;

    // The bytes of a band row that hold data: begin .. end, empty when begin == end.
    struct Stretch {
        std::size_t begin = 0;
        std::size_t end = 0;
    };

    Impl(const std::filesystem::path& path, std::int32_t width, std::int32_t height)
        : file(path),
          width(width),
          height(height),
          stride(static_cast<std::size_t>(bmp::RowStride(static_cast<std::uint64_t>(width), 24))),
          bandRows(static_cast<std::int32_t>(
              std::clamp<std::size_t>(kBandBytes / stride, 1, std::max<std::size_t>(height, 1)))),
          band(static_cast<std::size_t>(bandRows) * stride, 0),
          filled(static_cast<std::size_t>(bandRows)),
          written(static_cast<std::size_t>(height), false) {}

    FileReplacement file;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::size_t stride = 0;
    std::int32_t bandRows = 1;
    std::vector<std::uint8_t>
        band;                     // file rows bandStart .. bandStart + bandRows - 1, in file order
    std::vector<Stretch> filled;  // by band row
    std::int32_t bandStart = 0;
    std::int32_t firstFilled = -1;  // file rows of the band holding data: firstFilled .. lastFilled
    std::int32_t lastFilled = -1;
    std::vector<bool> written;  // by file row: already in the file
    bool closed = false;        // Commit() was called, whether or not it succeeded

    void CheckOpen() const {
        if (closed) {
            throw Error(ErrorKind::BmpWriterClosed, {file.Target().string()});
        }
    }

    std::uint64_t FileRowOffset(std::int32_t fileRow) const {
        return kHeadersBytes + static_cast<std::uint64_t>(fileRow) * stride;
    }

    bool InBand(std::int32_t fileRow) const {
        return fileRow >= bandStart && fileRow < bandStart + bandRows;
    }

    void Put(std::int32_t fileRow, std::int32_t x, const std::uint8_t* bgr, std::int32_t count) {
        const std::size_t begin = static_cast<std::size_t>(x) * 3;
        const std::size_t end = begin + static_cast<std::size_t>(count) * 3;
        if (InBand(fileRow) && !written[static_cast<std::size_t>(fileRow)]) {
            // A second stretch apart from the first would leave stale bytes between them.
            const Stretch& row = filled[static_cast<std::size_t>(fileRow - bandStart)];
            if (row.begin != row.end && (end < row.begin || begin > row.end)) {
                FlushBand();
            }
        }
        if (written[static_cast<std::size_t>(fileRow)]) {
            FlushBand();
            file.WriteAt(FileRowOffset(fileRow) + begin, bgr, end - begin);
            return;
        }
        if (!InBand(fileRow)) {
            FlushBand();
            bandStart = fileRow - fileRow % bandRows;
        }
        const auto row = static_cast<std::size_t>(fileRow - bandStart);
        std::memcpy(band.data() + row * stride + begin, bgr, end - begin);
        Stretch& stretch = filled[row];
        if (stretch.begin == stretch.end) {
            stretch = {begin, end};
        } else {
            stretch = {std::min(stretch.begin, begin), std::max(stretch.end, end)};
        }
        firstFilled = firstFilled < 0 ? fileRow : std::min(firstFilled, fileRow);
        lastFilled = std::max(lastFilled, fileRow);
    }

    // Writes the band's filled rows, one call for each run of rows not written before.
    void FlushBand() {
        if (firstFilled < 0) {
            return;
        }
        const std::size_t pixels = static_cast<std::size_t>(width) * 3;  // padding stays zero
        for (std::int32_t fileRow = firstFilled; fileRow <= lastFilled; ++fileRow) {
            Stretch& stretch = filled[static_cast<std::size_t>(fileRow - bandStart)];
            std::uint8_t* row =
                band.data() + static_cast<std::size_t>(fileRow - bandStart) * stride;
            if (stretch.begin == stretch.end) {
                std::memset(row, 0, pixels);
            } else {
                std::memset(row, 0, stretch.begin);
                std::memset(row + stretch.end, 0, pixels - stretch.end);
            }
            stretch = {};
        }
        std::int32_t runStart = -1;
        for (std::int32_t fileRow = firstFilled; fileRow <= lastFilled + 1; ++fileRow) {
            const bool open = fileRow <= lastFilled && !written[static_cast<std::size_t>(fileRow)];
            if (open && runStart < 0) {
                runStart = fileRow;
            } else if (!open && runStart >= 0) {
                file.WriteAt(FileRowOffset(runStart),
                             band.data() + static_cast<std::size_t>(runStart - bandStart) * stride,
                             static_cast<std::size_t>(fileRow - runStart) * stride);
                std::fill(written.begin() + runStart, written.begin() + fileRow, true);
                runStart = -1;
            }
        }
        firstFilled = lastFilled = -1;
    }
};

BmpRowWriter::BmpRowWriter(const std::filesystem::path& path, std::int32_t width,
                           std::int32_t height, const BmpReservedBytes& reserved) {
    CheckFilePictureSize(width, height, path);
    impl_ = std::make_unique<Impl>(path, width, height);
    const std::uint64_t imageBytes = static_cast<std::uint64_t>(impl_->stride) * height;
    // Sized at once: rows may come in any order, and a full disk shows up here.
    impl_->file.Resize(kHeadersBytes + imageBytes);
    const auto headers = Headers(width, height, static_cast<std::uint32_t>(imageBytes), reserved);
    impl_->file.WriteAt(0, headers.data(), headers.size());
}

BmpRowWriter::~BmpRowWriter() = default;

void BmpRowWriter::WriteRow(std::int32_t y, const std::uint8_t* bgr) {
    WriteSpan(y, 0, bgr, impl_->width);
}

void BmpRowWriter::WriteSpan(std::int32_t y, std::int32_t x, const std::uint8_t* bgr,
                             std::int32_t count) {
    impl_->CheckOpen();
    CheckSpan(y, x, count);
    impl_->Put(impl_->height - 1 - y, x, bgr, count);
}

void BmpRowWriter::CheckSpan(std::int32_t y, std::int32_t x, std::int32_t count) const {
    const Impl& impl = *impl_;
    if (y < 0 || y >= impl.height || x < 0 || count < 0 || count > impl.width - x) {
        throw Error(
            ErrorKind::BmpWriterRowOutside,
            {std::to_string(y), std::to_string(x), std::to_string(std::int64_t{x} + count),
             std::to_string(impl.width), std::to_string(impl.height), impl.file.Target().string()});
    }
}

void BmpRowWriter::Commit() {
    impl_->CheckOpen();
    impl_->closed = true;
    impl_->FlushBand();
    // A bitmap written here is a wallpaper derived from a source picture and is simply made again
    // when lost; the state file, which is flushed, is what must survive a crash. Flushing several
    // megabytes at every logon would cost more than decoding the picture.
    impl_->file.Commit(Durability::Disposable);
}

void WriteBmp(const std::filesystem::path& path, const RasterBitmap& bitmap) {
    BmpRowWriter writer(path, bitmap.Width(), bitmap.Height());
    for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
        writer.WriteRow(y, bitmap.Row(y));
    }
    writer.Commit();
}

}  // namespace lumora
