#pragma once

#include <filesystem>

#include "imaging/JpegHeaderReader.h"
#include "imaging/PictureSize.h"

namespace lumora {

// The size of a .bmp or .jpg picture read from its header, without decoding it, checked as
// PictureSizeReader checks it. Error naming the file for a damaged header, a JPEG cut short or a
// file that is neither.
PictureSize ReadPictureSize(const std::filesystem::path& path);

// What adding a picture reads, for many files one after another, keeping the JPEG decoder from one
// to the next: the size from the header, and for a JPEG also that its data is complete as far as
// its last bytes tell (a partly downloaded file is refused now rather than failing at a logon).
class PictureSizeReader {
public:
    PictureSize Read(const std::filesystem::path& path);

private:
    JpegHeaderReader jpeg_;
};

}  // namespace lumora
