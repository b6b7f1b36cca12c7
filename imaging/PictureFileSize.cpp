/*
 * Reads a picture's size from its header, choosing the reader by the file name's extension alone,
 * never by the file's content.
 */
#include "imaging/PictureFileSize.h"

#include "imaging/BmpReader.h"
#include "imaging/PictureType.h"
#include "platform/Error.h"
#include "platform/QuotedPath.h"

namespace lumora {

PictureSize ReadPictureSize(const std::filesystem::path& path) {
    return PictureSizeReader().Read(path);
}

PictureSize PictureSizeReader::Read(const std::filesystem::path& path) {
    switch (PictureTypeOf(path.string())) {
        case PictureType::Bitmap:
            return ReadBmpSize(path);
        case PictureType::Jpeg:
            // true also refuses a JPEG whose data stops before its end-of-image marker.
            return jpeg_.UprightSizeOf(path, true);
        case PictureType::Other:
            break;
    }
    throw Error(ErrorKind::PictureTypeUnknown, {ShownPath(path)});
}

}  // namespace lumora
