#pragma once

#include <filesystem>
#include <memory>

#include "imaging/PictureSize.h"

namespace lumora {

struct JpegState;

// Reads the headers of JPEG files one after another with one libjpeg decoder, for their size as
// seen (turned upright by the EXIF Orientation), checked as JpegSource checks it. Creating and
// destroying the decoder for every file would cost about as much as reading its header, and a bulk
// add reads thousands. Each file is closed, and the decoder reset, before the next is read, so a
// damaged file leaves nothing behind for the next one.
class JpegHeaderReader {
public:
    JpegHeaderReader();
    ~JpegHeaderReader();
    JpegHeaderReader(const JpegHeaderReader&) = delete;
    JpegHeaderReader& operator=(const JpegHeaderReader&) = delete;

    // Error naming the file when it cannot be read as a JPEG or its size is refused; with
    // `checkComplete`, also when its data stops short of its end-of-image marker
    // (EndsWithEndOfImage), as a download cut short does.
    PictureSize UprightSizeOf(const std::filesystem::path& path, bool checkComplete = false);

private:
    // Made on the first file.
    std::unique_ptr<JpegState> state_;
};

}  // namespace lumora
