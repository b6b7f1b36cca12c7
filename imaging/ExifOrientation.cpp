#include "imaging/ExifOrientation.h"

#include <cstring>

namespace lumora {

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;
constexpr std::uint16_t kLongType = 4;
constexpr std::size_t kEntryBytes = 12;

// The TIFF structure after "Exif\0\0", read in its own byte order; every read is checked.
class TiffReader {
public:
    TiffReader(std::span<const std::uint8_t> bytes, bool bigEndian)
        : bytes_(bytes), bigEndian_(bigEndian) {}

    bool Has(std::size_t offset, std::size_t count) const {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }

    std::uint32_t Read(std::size_t offset, std::size_t count) const {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = bigEndian_ ? offset + i : offset + count - 1 - i;
            value = (value << 8) | bytes_[at];
        }
        return value;
    }

private:
    std::span<const std::uint8_t> bytes_;
    bool bigEndian_;
};

}  // namespace

PictureOrientation ExifOrientation(std::span<const std::uint8_t> app1) {
    static constexpr std::uint8_t kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
    if (app1.size() < sizeof kExif + 8 || std::memcmp(app1.data(), kExif, sizeof kExif) != 0) {
        return PictureOrientation::Upright;
    }
    const std::span<const std::uint8_t> tiff = app1.subspan(sizeof kExif);
    bool bigEndian = false;
    if (tiff[0] == 'M' && tiff[1] == 'M') {
        bigEndian = true;
    } else if (tiff[0] != 'I' || tiff[1] != 'I') {
        return PictureOrientation::Upright;
    }
    const TiffReader reader(tiff, bigEndian);
    if (reader.Read(2, 2) != 42) {
        return PictureOrientation::Upright;
    }
    // The first directory (IFD0) describes the main picture; its entries are sorted by tag, but a
    // careless writer is not trusted to keep that order.
    const std::size_t directory = reader.Read(4, 4);
    if (!reader.Has(directory, 2)) {
        return PictureOrientation::Upright;
    }
    // A directory that does not fit is damaged: none of it is trusted.
    const std::size_t entries = reader.Read(directory, 2);
    if (!reader.Has(directory + 2, entries * kEntryBytes)) {
        return PictureOrientation::Upright;
    }
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + i * kEntryBytes;
        if (reader.Read(entry, 2) != kOrientationTag) {
            continue;
        }
        const std::uint32_t type = reader.Read(entry + 2, 2);
        if (reader.Read(entry + 4, 4) != 1) {
            break;
        }
        // A value that fits in four bytes is stored in the entry itself, from its first byte.
        if (type == kShortType) {
            return OrientationFromExifValue(reader.Read(entry + 8, 2));
        }
        if (type == kLongType) {
            return OrientationFromExifValue(reader.Read(entry + 8, 4));
        }
        break;
    }
    return PictureOrientation::Upright;
}

}  // namespace lumora
