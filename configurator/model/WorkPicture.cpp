#include "configurator/model/WorkPicture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "imaging/BmpResampling.h"
#include "imaging/BmpSource.h"
#include "imaging/JpegSource.h"
#include "imaging/MemoryBudget.h"
#include "imaging/PictureOrientation.h"
#include "platform/Error.h"
#include "platform/Files.h"

namespace lumora {

namespace {

std::uint64_t HeldBytes(PictureSize size) {
    return static_cast<std::uint64_t>(size.width) * 3 * static_cast<std::uint64_t>(size.height);
}

// Whether pixels of size `held` give all the detail drawn at `detail` of a picture of `full` size:
// along each axis as many as drawn, or all the picture has.
bool GivesDetail(PictureSize held, PictureSize detail, PictureSize full) {
    return held.width >= std::min(detail.width, full.width) &&
           held.height >= std::min(detail.height, full.height);
}

// The detail drawn, at most the picture's own and within the picture memory budget: a picture
// shown at its own size that would pass the budget is held smaller and drawn larger.
PictureSize HeldDetail(PictureSize detail, PictureSize full) {
    PictureSize held{std::clamp(detail.width, 1, full.width),
                     std::clamp(detail.height, 1, full.height)};
    const std::uint64_t bytes = HeldBytes(held);
    if (bytes > kPictureMemoryBudget) {
        const double shrink =
            std::sqrt(static_cast<double>(kPictureMemoryBudget) / static_cast<double>(bytes));
        held = {std::max(1, static_cast<std::int32_t>(held.width * shrink)),
                std::max(1, static_cast<std::int32_t>(held.height * shrink))};
    }
    return held;
}

// The smallest scale n / 8 whose picture covers `detail`, or the largest within the memory budget
// when that one is not. Every eighth counts, not only the halvings with SIMD inverse transforms:
// the Huffman decoding costs the same at any scale, and fewer pixels are fewer to convert and to
// average down (a 24 MP view on 1920 x 1080 at 3/8 rather than 1/2).
int CoveringScale(JpegSource& jpeg, PictureSize detail) {
    int scale = 1;
    while (scale < 8 && !GivesDetail(jpeg.ScaledSize(scale), detail, jpeg.StoredSize())) {
        ++scale;
    }
    while (scale > 1 && HeldBytes(jpeg.ScaledSize(scale)) > kPictureMemoryBudget) {
        --scale;
    }
    return scale;
}

// The picture at the smallest scale that covers `detail` (upright), read to the file's end and
// turned upright by its EXIF Orientation after the reduced decode, on the fewest pixels.
RasterBitmap DecodeCovering(JpegSource& jpeg, PictureSize detail) {
    jpeg.Start(CoveringScale(
        jpeg, UprightSize(HeldDetail(detail, jpeg.UprightSize()), jpeg.Orientation())));
    RasterBitmap pixels(jpeg.OutputSize().width, jpeg.OutputSize().height);
    for (std::int32_t y = 0; y < pixels.Height(); ++y) {
        jpeg.ReadRow(pixels.Row(y));
    }
    jpeg.Finish();
    return UprightBitmap(std::move(pixels), jpeg.Orientation());
}

// The bitmap averaged down to the detail drawn, a band at a time: never more than that is held,
// whatever size its header claims.
RasterBitmap DecodeCovering(BmpSource& bmp, PictureSize detail) {
    const PictureSize held = HeldDetail(detail, bmp.Size());
    RasterBitmap pixels(held.width, held.height);
    ResampleBmp(bmp, held, [&pixels](std::int32_t y, const std::uint8_t* bgr) {
        std::memcpy(pixels.Row(y), bgr, pixels.RowBytes());
    });
    return pixels;
}

}  // namespace

bool WorkPicture::Load(const std::filesystem::path& path, PictureType type,
                       const DetailRule& detail) {
    if (type == PictureType::Bitmap) {
        BmpSource bmp(path);
        RasterBitmap pixels = DecodeCovering(bmp, detail(bmp.Size()));
        size_ = bmp.Size();
        pixels_ = std::move(pixels);
        jpeg_ = false;
    } else if (type == PictureType::Jpeg) {
        JpegSource jpeg(path);
        RasterBitmap pixels = DecodeCovering(jpeg, detail(jpeg.UprightSize()));
        size_ = jpeg.UprightSize();
        pixels_ = std::move(pixels);
        jpeg_ = true;
    } else {
        return false;
    }
    path_ = path;
    return true;
}

void WorkPicture::Refine(PictureSize detail) {
    if (GivesDetail(pixels_.Size(), HeldDetail(detail, size_), size_) || !FileExists(path_)) {
        return;
    }
    try {
        if (jpeg_) {
            JpegSource jpeg(path_);
            if (jpeg.UprightSize() == size_) {
                pixels_ = DecodeCovering(jpeg, detail);
            }
        } else {
            BmpSource bmp(path_);
            if (bmp.Size() == size_) {
                pixels_ = DecodeCovering(bmp, detail);
            }
        }
    } catch (const Error&) {
        // Damaged since it was loaded: the reduced picture held is still this picture.
    }
}

}  // namespace lumora
