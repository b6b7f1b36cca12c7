#pragma once

#include <filesystem>

#include "imaging/RasterBitmap.h"

namespace lumora {

// JPEG decoding through libjpeg: baseline, progressive, greyscale, CMYK and YCCK. A decoder error
// becomes an Error carrying the file's name and the decoder's own message; no longjmp ever crosses
// a C++ object.

// Both give the picture as it is seen: turned upright by its EXIF Orientation.

// The size from the header alone (jpeg_read_header), checked as DecodeJpeg checks it.
PictureSize ReadJpegSize(const std::filesystem::path& path);

// The whole picture at full size, 24-bit; Error naming the file when it would pass the picture
// memory budget (MemoryBudget.h).
RasterBitmap DecodeJpeg(const std::filesystem::path& path);

}  // namespace lumora
