#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "imaging/PictureSize.h"

namespace lumora {

// A Windows bitmap file decoded a row at a time, in the order the file stores its rows: from the
// bottom up unless it is stored top-down. Run-length data only runs forwards from the bottom row,
// and stored rows are read in file order too, so the file is read once, front to back, and nothing
// but a row is ever held. Takes every file ReadBmp takes (see BmpReader.h), with the same pixels.
// The header is read and checked on construction; an Error names the file and what is wrong.
class BmpSource {
public:
    explicit BmpSource(const std::filesystem::path& path);
    ~BmpSource();
    BmpSource(const BmpSource&) = delete;
    BmpSource& operator=(const BmpSource&) = delete;

    const std::filesystem::path& Path() const;
    PictureSize Size() const;
    // True when rows come from the bottom row up.
    bool BottomUp() const;

    // The row the next ReadRow() gives, counted from the top.
    std::int32_t NextRowY() const;
    // Decodes the next row in file order into `bgr` (width * 3 bytes of blue, green, red); every
    // pixel is written, black where run-length data skips it.
    void ReadRow(std::uint8_t* bgr);
    // The same row where the source holds it, valid until the next read: a 24-bit row is the
    // file's own bytes in the read buffer, not copied at all.
    const std::uint8_t* ReadRow();

private:
    struct Decoder;
    std::unique_ptr<Decoder> decoder_;
};

}  // namespace lumora
