#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "imaging/RasterBitmap.h"

namespace lumora {

// Writes a 24-bit bottom-up Windows bitmap, whole and atomically (temporary file, renamed at the
// end). Error naming the file when it cannot be written; nothing is then left at the path.
// Bitmaps are derived files that are made again when lost, so they are not flushed to the disk.
void WriteBmp(const std::filesystem::path& path, const RasterBitmap& bitmap);

// The four reserved bytes of a bitmap's file header (offsets 6 to 9). Readers ignore them; they are
// zero unless a writer tags its files, as the rotation tags the bitmaps it generates.
using BmpReservedBytes = std::array<std::uint8_t, 4>;

// Writes a 24-bit bitmap row by row, in any order, without holding the picture: for pictures that
// are produced a band at a time. Whatever is never written stays black. The file appears at its
// path only when Commit() succeeds; a writer destroyed without Commit() leaves nothing behind.
class BmpRowWriter {
public:
    BmpRowWriter(const std::filesystem::path& path, std::int32_t width, std::int32_t height,
                 const BmpReservedBytes& reserved = {});
    ~BmpRowWriter();
    BmpRowWriter(const BmpRowWriter&) = delete;
    BmpRowWriter& operator=(const BmpRowWriter&) = delete;

    // Row y counted from the top; width * 3 bytes of blue, green, red.
    void WriteRow(std::int32_t y, const std::uint8_t* bgr);
    // `count` pixels of row y from column x on.
    void WriteSpan(std::int32_t y, std::int32_t x, const std::uint8_t* bgr, std::int32_t count);
    void Commit();

private:
    void CheckSpan(std::int32_t y, std::int32_t x, std::int32_t count) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lumora
