#include "configurator/model/WorkPicture.h"

#include <string>

#include "common/BestComposition.h"
#include "common/BmpReader.h"
#include "common/JpegSource.h"
#include "platform/Error.h"
#include "platform/Files.h"

namespace lumora {

namespace {

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

bool Covers(PictureSize held, PictureSize detail) {
    return held.width >= detail.width && held.height >= detail.height;
}

// The picture at the smallest fast scale whose size covers `detail`, read to the file's end.
RasterBitmap DecodeCovering(JpegSource& jpeg, PictureSize detail) {
    jpeg.Start(CoveringJpegScale(jpeg, detail));
    RasterBitmap pixels(jpeg.OutputSize().width, jpeg.OutputSize().height);
    for (std::int32_t y = 0; y < pixels.Height(); ++y) {
        jpeg.ReadRow(pixels.Row(y));
    }
    jpeg.Finish();
    return pixels;
}

}  // namespace

bool WorkPicture::Load(const std::filesystem::path& path, std::string_view typeText,
                       const DetailRule& detail) {
    const std::string type = UpperCase(typeText);
    if (type == "BMP") {
        RasterBitmap pixels = ReadBmp(path);
        size_ = pixels.Size();
        pixels_ = std::move(pixels);
        jpeg_ = false;
    } else if (type == "JPG") {
        JpegSource jpeg(path);
        RasterBitmap pixels = DecodeCovering(jpeg, detail(jpeg.FullSize()));
        size_ = jpeg.FullSize();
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
        if (jpeg.FullSize() == size_) {
            pixels_ = DecodeCovering(jpeg, detail);
        }
    } catch (const Error&) {
        // Damaged since it was loaded: the reduced picture held is still this picture.
    }
}

}  // namespace lumora
