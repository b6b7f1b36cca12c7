/*
 * Reads a whole bitmap into memory after checking its size against the budget, each row landing at
 * its picture row.
 */
#include "imaging/BmpReader.h"

#include "imaging/BmpSource.h"
#include "imaging/MemoryBudget.h"

namespace lumora {

RasterBitmap ReadBmp(const std::filesystem::path& path) {
    BmpSource source(path);
    const PictureSize size = source.Size();
    CheckPictureMemory(static_cast<std::uint64_t>(size.width) * 3 * size.height, path);
    RasterBitmap bitmap(size.width, size.height);
    for (std::int32_t i = 0; i < size.height; ++i) {
        // NextRowY maps file order to picture rows, so bottom-up files land upright.
        source.ReadRow(bitmap.Row(source.NextRowY()));
    }
    return bitmap;
}

PictureSize ReadBmpSize(const std::filesystem::path& path) {
    return BmpSource(path).Size();
}

}  // namespace lumora
