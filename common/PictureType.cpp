/*
 * Classifies a path by the extension of its file name, compared in upper case, as bitmap, JPEG or
 * other.
 */
#include "common/PictureType.h"

#include "platform/AsciiCase.h"

namespace lumora {

std::string UpperExtensionOf(std::string_view path) {
    // Only '/' separates names here, and the last dot wins. Example: "a.b/c" has no extension;
    // "sea.tar.jpg" gives ".JPG".
    const std::size_t nameStart = path.find_last_of('/');
    const std::string_view name =
        nameStart == std::string_view::npos ? path : path.substr(nameStart + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos) {
        return {};
    }
    return AsciiUpper(name.substr(dot));
}

PictureType PictureTypeOf(std::string_view path) {
    const std::string extension = UpperExtensionOf(path);
    if (extension == ".BMP") {
        return PictureType::Bitmap;
    }
    if (extension == ".JPG") {
        return PictureType::Jpeg;
    }
    return PictureType::Other;
}

}  // namespace lumora
