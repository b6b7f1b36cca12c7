#include "imaging/PictureType.h"

#include "platform/AsciiCase.h"

namespace lumora {

std::string UpperExtensionOf(std::string_view path) {
    // A plain backward scan: it stops at the dot or a separator, whichever comes first, and a
    // bulk add calls it for every file.
    for (std::size_t at = path.size(); at > 0; --at) {
        const char c = path[at - 1];
        if (c == '.') {
            return AsciiUpper(path.substr(at - 1));
        }
        if (c == '/' || c == '\\') {
            break;
        }
    }
    return {};
}

PictureType PictureTypeOf(std::string_view path) {
    const std::string extension = UpperExtensionOf(path);
    return extension.empty() ? PictureType::Other
                             : PictureTypeOfText(std::string_view(extension).substr(1));
}

PictureType PictureTypeOfText(std::string_view typeText) {
    const std::string type = AsciiUpper(typeText);
    if (type == "BMP") {
        return PictureType::Bitmap;
    }
    if (type == "JPG") {
        return PictureType::Jpeg;
    }
    return PictureType::Other;
}

}  // namespace lumora
