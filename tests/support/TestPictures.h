#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "common/RasterBitmap.h"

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

// An APP1 payload as a camera writes it: "Exif\0\0", a TIFF header in the chosen byte order and
// a first directory holding a few tags, Orientation (a SHORT) among them.
std::vector<std::uint8_t> ExifSegment(std::uint16_t orientation, bool bigEndian = false);

}  // namespace lumora::test
