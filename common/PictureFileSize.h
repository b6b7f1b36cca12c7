#pragma once

#include <filesystem>

#include "common/JpegHeaderReader.h"
#include "common/PictureSize.h"

namespace lumora {

// The size of a .bmp or .jpg picture read from its header, without decoding it. Error naming the
// file for a damaged header or a file that is neither.
PictureSize ReadPictureSize(const std::filesystem::path& path);

// The same for many files one after another, keeping the JPEG decoder from one to the next.
class PictureSizeReader {
public:
    PictureSize Read(const std::filesystem::path& path);

private:
    JpegHeaderReader jpeg_;
};

}  // namespace lumora
