#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "imaging/PictureOrientation.h"
#include "imaging/PictureSize.h"

namespace lumora {

struct JpegState;

// A JPEG file decoded a row at a time, at full size or at a reduced DCT scale (scaleNum / 8), into
// 24-bit blue, green, red rows. Rows come as stored; the EXIF Orientation read with the header
// tells how to turn them upright, which callers do after any reduction, on the fewest pixels. The
// header is read and its size checked on construction, before anything large is allocated. Every
// decoder failure becomes an Error naming the file; so does a picture that ends early or whose
// entropy-coded data is damaged (libjpeg would only warn and pad it with grey).
class JpegSource {
public:
    explicit JpegSource(const std::filesystem::path& path);
    ~JpegSource();
    JpegSource(const JpegSource&) = delete;
    JpegSource& operator=(const JpegSource&) = delete;

    // The size of the rows as stored, and the size as the picture is seen once turned upright.
    PictureSize StoredSize() const { return storedSize_; }
    PictureOrientation Orientation() const { return orientation_; }
    PictureSize UprightSize() const { return lumora::UprightSize(storedSize_, orientation_); }

    // The stored size a decode at scaleNum / 8 (1..16) gives.
    PictureSize ScaledSize(int scaleNum);

    // Starts decoding at scaleNum / 8; fast (SIMD) reductions are 1/8, 2/8 and 4/8. A picture in
    // several scans (progressive) is buffered whole by libjpeg, at any scale: Error naming the file
    // when that buffer would pass the picture memory budget (MemoryBudget.h).
    void Start(int scaleNum);
    PictureSize OutputSize() const { return outputSize_; }

    // Decodes the next row (width * 3 bytes) into `bgr`.
    void ReadRow(std::uint8_t* bgr);

    // Reads to the end of the file, so damage after the last row is reported too.
    void Finish();

private:
    [[noreturn]] void Fail() const;
    void SetScale(int scaleNum);

    std::filesystem::path path_;
    std::unique_ptr<JpegState> state_;
    PictureSize storedSize_;
    PictureOrientation orientation_ = PictureOrientation::Upright;
    PictureSize outputSize_;
    bool cmyk_ = false;
    std::vector<std::uint8_t> cmykRow_;
};

}  // namespace lumora
