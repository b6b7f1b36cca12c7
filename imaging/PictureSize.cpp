#include "imaging/PictureSize.h"

#include <string>

#include "platform/Error.h"

namespace lumora {

namespace {

// Each side is checked first, so that the product cannot overflow.
bool IsTakenSize(std::int64_t width, std::int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxPicturePixels && height <= kMaxPicturePixels &&
           width * height <= kMaxPicturePixels;
}

}  // namespace

// The messages are only built for a refused size: a bulk add checks thousands of headers.
void CheckPictureSize(std::int64_t width, std::int64_t height, ErrorKind subject,
                      std::vector<std::string> subjectArguments) {
    if (IsTakenSize(width, height)) {
        return;
    }
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width < 1 || height < 1) {
        throw Error(ErrorKind::PictureSizeInvalid, {size},
                    Error(subject, std::move(subjectArguments)));
    }
    throw Error(ErrorKind::PictureSizeTooLarge, {size, std::to_string(kMaxPicturePixels)},
                Error(subject, std::move(subjectArguments)));
}

void CheckFilePictureSize(std::int64_t width, std::int64_t height,
                          const std::filesystem::path& file) {
    if (!IsTakenSize(width, height)) {
        CheckPictureSize(width, height, ErrorKind::FileSizeSubject, {file.string()});
    }
}

}  // namespace lumora
