/*
 * Rejects a picture size with either side below 1, or with more than kMaxPicturePixels pixels in
 * all. The error names `what` and the size.
 */
#include "common/PictureSize.h"

#include <string>

#include "platform/Error.h"

namespace lumora {

void CheckPictureSize(std::int64_t width, std::int64_t height, std::string_view what) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    // Checked first, so a zero or negative side never passes the product test as a small picture.
    if (width < 1 || height < 1) {
        throw Error("\"" + std::string(what) + "\": недопустимый размер рисунка " + size +
                    ": ширина и высота должны быть не меньше 1 точки");
    }
    // Each side is checked first, so that the product below cannot overflow.
    if (width > kMaxPicturePixels || height > kMaxPicturePixels ||
        width * height > kMaxPicturePixels) {
        throw Error("\"" + std::string(what) + "\": слишком большой рисунок " + size +
                    ": допускается не более " + std::to_string(kMaxPicturePixels) + " точек");
    }
}

}  // namespace lumora
