/*
 * Gives a JPEG's size from its header alone, or decodes the whole picture. The full decode drives
 * a JpegSource row by row into a bitmap, then turns it upright by the orientation the source read.
 */
#include "imaging/JpegDecoder.h"

#include <utility>

#include "imaging/JpegHeaderReader.h"
#include "imaging/JpegSource.h"
#include "imaging/MemoryBudget.h"

namespace lumora {

PictureSize ReadJpegSize(const std::filesystem::path& path) {
    return JpegHeaderReader().UprightSizeOf(path);
}

RasterBitmap DecodeJpeg(const std::filesystem::path& path) {
    JpegSource source(path);
    source.Start(8);
    // Checked before the bitmap is allocated. For example, 4000 by 3000 pixels asks for 36,000,000
    // bytes.
    CheckPictureMemory(static_cast<std::uint64_t>(source.OutputSize().width) * 3 *
                           static_cast<std::uint64_t>(source.OutputSize().height),
                       path);
    RasterBitmap bitmap(source.OutputSize().width, source.OutputSize().height);
    for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
        source.ReadRow(bitmap.Row(y));
    }
    source.Finish();
    return UprightBitmap(std::move(bitmap), source.Orientation());
}

}  // namespace lumora
