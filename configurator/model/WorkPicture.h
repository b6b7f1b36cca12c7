#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "imaging/PictureType.h"
#include "imaging/RasterBitmap.h"

namespace lumora {

// The picture loaded last by any handler (the previews and the demonstration), which the thumbnail,
// the full-screen view and the demonstration draw. Its size is the one the file gives; its pixels
// need not be all of them: a JPEG is decoded at the smallest DCT scale (n / 8) that still covers
// what is drawn of it, a bitmap a band at a time and averaged down to what is drawn of it, and
// either is decoded again when a larger view needs more. What is held stays within the picture
// memory budget (MemoryBudget.h): a huge picture shown at its own size is held smaller.
class WorkPicture {
public:
    // The size the picture will be drawn at, given the size the file gives.
    using DetailRule = std::function<PictureSize(PictureSize fullSize)>;

    // Loads the file as its type says: a bitmap averaged down to detail(its size), a JPEG at the
    // scale that covers detail(its size). Another type loads nothing and returns false; the
    // picture held stays. Error naming the file when it cannot be read or decoded; the picture
    // held then stays too.
    bool Load(const std::filesystem::path& path, PictureType type, const DetailRule& detail);

    // The size as the file gives it; 0 x 0 before the first load.
    PictureSize Size() const { return size_; }
    // The pixels held: the whole picture, or a reduced decode of it.
    const RasterBitmap& Pixels() const { return pixels_; }

    // Makes the pixels held cover `detail` when they came from a reduced decode, by decoding the
    // same file again at the detail. When the file has gone, or holds another or a damaged
    // picture by now, what is held stays and is drawn larger.
    void Refine(PictureSize detail);

private:
    std::filesystem::path path_;
    bool jpeg_ = false;
    PictureSize size_;
    RasterBitmap pixels_;
};

}  // namespace lumora
