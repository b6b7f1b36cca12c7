#include "configurator/model/WorkPicture.h"

#include <string>

#include "common/BmpReader.h"
#include "common/JpegSource.h"
#include "common/PictureOrientation.h"
#include "platform/AsciiCase.h"
#include "platform/Error.h"
#include "platform/Files.h"

namespace lumora {

namespace {

bool Covers(PictureSize held, PictureSize detail) {
    return held.width >= detail.width && held.height >= detail.height;
}

// The smallest scale n / 8 whose picture covers `detail`. Every eighth counts, not only the
// halvings with SIMD inverse transforms: the Huffman decoding costs the same at any scale, and
// fewer pixels are fewer to convert and to average down (a 24 MP view on 1920 x 1080 at 3/8 rather
// than 1/2).
int CoveringScale(JpegSource& jpeg, PictureSize detail) {
    for (int scale = 1; scale < 8; ++scale) {
        if (Covers(jpeg.ScaledSize(scale), detail)) {
            return scale;
        }
    }
    return 8;
}

// The picture at the smallest scale that covers `detail` (upright), read to the file's end and
// turned upright by its EXIF Orientation after the reduced decode, on the fewest pixels.
RasterBitmap DecodeCovering(JpegSource& jpeg, PictureSize detail) {
    jpeg.Start(CoveringScale(jpeg, UprightSize(detail, jpeg.Orientation())));
    RasterBitmap pixels(jpeg.OutputSize().width, jpeg.OutputSize().height);
    for (std::int32_t y = 0; y < pixels.Height(); ++y) {
        jpeg.ReadRow(pixels.Row(y));
    }
    jpeg.Finish();
    return UprightBitmap(std::move(pixels), jpeg.Orientation());
}

}  // namespace

bool WorkPicture::Load(const std::filesystem::path& path, std::string_view typeText,
                       const DetailRule& detail) {
    const std::string type = AsciiUpper(typeText);
    if (type == "BMP") {
        RasterBitmap pixels = ReadBmp(path);
        size_ = pixels.Size();
        pixels_ = std::move(pixels);
        jpeg_ = false;
    } else if (type == "JPG") {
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
    if (!jpeg_ || Covers(pixels_.Size(), detail) || pixels_.Size() == size_ || !FileExists(path_)) {
        return;
    }
    try {
        JpegSource jpeg(path_);
        if (jpeg.UprightSize() == size_) {
            pixels_ = DecodeCovering(jpeg, detail);
        }
    } catch (const Error&) {
        // Damaged since it was loaded: the reduced picture held is still this picture.
    }
}

}  // namespace lumora
