#pragma once

#include <filesystem>

#include "imaging/RasterBitmap.h"

namespace lumora {

// Reads a Windows bitmap file as a Windows bitmap reader takes it: 1, 2, 4, 8, 16, 24 and 32 bits
// per pixel; RLE4 and RLE8; bit fields; bottom-up and top-down; OS/2 and version 4 and 5 headers;
// short and odd-sized palettes. Run-length data past a row's end or the last row is clipped, as
// common decoders do. Error naming the file and what is wrong for a damaged file; never reads
// outside the file's bytes nor writes outside the picture. The whole picture is held: one larger
// than the picture memory budget (MemoryBudget.h) is refused by name; BmpSource reads a band at a
// time instead.
RasterBitmap ReadBmp(const std::filesystem::path& path);

// The size from the header alone, checked as ReadBmp checks it.
PictureSize ReadBmpSize(const std::filesystem::path& path);

}  // namespace lumora
