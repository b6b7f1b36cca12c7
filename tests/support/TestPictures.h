#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "imaging/RasterBitmap.h"

namespace lumora::test {

// A picture whose every pixel tells where it is: blue = x, green = y (both mod 256), red = x ^ y.
// Scaling or cropping mistakes show up as wrong values at known places.
RasterBitmap PatternBitmap(std::int32_t width, std::int32_t height);

// One colour all over.
RasterBitmap SolidBitmap(std::int32_t width, std::int32_t height, std::uint8_t blue,
                         std::uint8_t green, std::uint8_t red);

// Writes PatternBitmap(width, height) to `path`: a JPEG when the name ends in ".jpg" (any case),
// else a bitmap. The path as text, for schedule and list entries.
std::string WritePatternPicture(const std::filesystem::path& path, std::int32_t width = 32,
                                std::int32_t height = 24);

// Encodes a bitmap as a baseline JPEG (libjpeg's compressor, used only by tests and benchmarks).
// A non-empty `app1` is written as the first segment after SOI, as cameras write their EXIF.
void WriteTestJpeg(const std::filesystem::path& path, const RasterBitmap& bitmap, int quality = 90,
                   bool progressive = false, bool greyscale = false,
                   std::span<const std::uint8_t> app1 = {});

// A run-length bitmap (RLE8) of side x side pixels in a file of a few hundred kilobytes: its
// bottom-left quarter blue, the rest black (the top half left to an early end of bitmap), so that
// the picture's quarters tell where it went. `side` even, at most 2^14. Decoded whole it takes
// 3 * side^2 bytes: the file a header makes huge at no cost.
void WriteQuarterBlueRleBitmap(const std::filesystem::path& path, std::int32_t side);

// A small JPEG (16 x 16, progressive or not) whose frame header is then made to claim
// width x height: a header claiming what its data does not hold.
void WriteJpegClaimingSize(const std::filesystem::path& path, std::uint16_t width,
                           std::uint16_t height, bool progressive);

// An APP1 payload as a camera writes it: "Exif\0\0", a TIFF header in the chosen byte order and
// a first directory holding a few tags, Orientation (a SHORT) among them.
std::vector<std::uint8_t> ExifSegment(std::uint16_t orientation, bool bigEndian = false);

}  // namespace lumora::test
