/*
 * Builds the pictures tests feed to the imaging code: pattern and solid bitmaps, JPEGs encoded
 * with libjpeg, a hand-assembled RLE8 bitmap, a JPEG whose frame header is patched after encoding,
 * and an EXIF payload. PatternBitmap is the common source; WritePatternPicture and
 * WriteJpegClaimingSize encode it through WriteTestJpeg, which encodes in memory and then writes
 * the bytes through an ofstream.
 */
#include "tests/support/TestPictures.h"

#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "imaging/BmpFormat.h"
#include "imaging/BmpWriter.h"
#include "imaging/PictureType.h"
#include "tests/support/BmpFileMaker.h"

namespace lumora::test {

RasterBitmap PatternBitmap(std::int32_t width, std::int32_t height) {
    RasterBitmap bitmap(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.Row(y);
        for (std::int32_t x = 0; x < width; ++x) {
            // Three bytes a pixel, blue first; the casts keep the low 8 bits, so at x = 300, y = 5
            // blue is 44, green 5 and red 41 (300 ^ 5 = 297).
            row[3 * x] = static_cast<std::uint8_t>(x);
            row[3 * x + 1] = static_cast<std::uint8_t>(y);
            row[3 * x + 2] = static_cast<std::uint8_t>(x ^ y);
        }
    }
    return bitmap;
}

RasterBitmap SolidBitmap(std::int32_t width, std::int32_t height, std::uint8_t blue,
                         std::uint8_t green, std::uint8_t red) {
    RasterBitmap bitmap(width, height);
    bitmap.Fill(0, 0, width, height, blue, green, red);
    return bitmap;
}

std::string WritePatternPicture(const std::filesystem::path& path, std::int32_t width,
                                std::int32_t height) {
    if (PictureTypeOf(path.string()) == PictureType::Jpeg) {
        WriteTestJpeg(path, PatternBitmap(width, height));
    } else {
        WriteBmp(path, PatternBitmap(width, height));
    }
    return path.string();
}

void WriteQuarterBlueRleBitmap(const std::filesystem::path& path, std::int32_t side) {
    if (side < 2 || side % 2 != 0 || side > (1 << 14)) {
        throw std::invalid_argument("WriteQuarterBlueRleBitmap: side must be even, 2..16384");
    }
    // Runs of at most 255 pixels of index 1 across the left half, then an end of line.
    std::string row;
    // The left half is cut into runs of at most 255 pixels, each coded as a count then palette
    // index 1: for side 600, 300 pixels give runs of 255 and 45, then 00 00 ends the line, leaving
    // the right half uncoded.
    for (std::int32_t left = side / 2; left > 0; left -= 255) {
        row += {static_cast<char>(std::min(left, 255)), '\x01'};
    }
    row += {'\0', '\0'};
    std::string codes;
    // side / 2 copies of the row plus two bytes for the end-of-bitmap code.
    codes.reserve(row.size() * static_cast<std::size_t>(side / 2) + 2);
    // BMP rows run bottom-up, so these side / 2 rows are the bottom half.
    for (std::int32_t y = 0; y < side / 2; ++y) {
        codes += row;
    }
    codes += {'\0', '\x01'};  // end of bitmap: the top half stays black
    const BmpFileMaker file{.width = side,
                            .height = side,
                            .bits = 8,
                            .compression = bmp::kCompressionRle8,
                            .palette = {0x000000, 0x0000FF},
                            .pixelData = std::move(codes)};
    std::ofstream(path, std::ios::binary) << file.Bytes();
}

void WriteJpegClaimingSize(const std::filesystem::path& path, std::uint16_t width,
                           std::uint16_t height, bool progressive) {
    // A 16 x 16 picture gives a small valid file; only its header is then changed.
    WriteTestJpeg(path, PatternBitmap(16, 16), 90, progressive);
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The frame header (SOF0 or SOF2): FF Cn, length (2), precision (1), height (2), width (2).
    const std::size_t frame = bytes.find(progressive ? "\xFF\xC2" : "\xFF\xC0");
    if (frame == std::string::npos) {
        throw std::runtime_error("WriteJpegClaimingSize: no frame header");
    }
    // Sizes are big-endian: a height of 1000 (0x03E8) becomes 03 then E8.
    bytes[frame + 5] = static_cast<char>(height >> 8);
    bytes[frame + 6] = static_cast<char>(height & 0xFF);
    bytes[frame + 7] = static_cast<char>(width >> 8);
    bytes[frame + 8] = static_cast<char>(width & 0xFF);
    std::ofstream(path, std::ios::binary) << bytes;
}

namespace {
// libjpeg allocates the encoded bytes with malloc.
struct BufferFreer {
    void operator()(unsigned char* bytes) const { std::free(bytes); }
};
}  // namespace

// Test-only encoder: libjpeg's default error handler exits the process on failure, which is an
// acceptable way for a fixture writer to fail.
void WriteTestJpeg(const std::filesystem::path& path, const RasterBitmap& bitmap, int quality,
                   bool progressive, bool greyscale, std::span<const std::uint8_t> app1) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    // cinfo.err must be set before jpeg_create_compress, which reports through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    // Encoded in memory and written through the standard library, which takes any path.
    unsigned char* encoded = nullptr;
    unsigned long encodedSize = 0;
    // libjpeg allocates and grows this buffer itself; encoded and encodedSize hold the final
    // result only after jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &encoded, &encodedSize);
    cinfo.image_width = static_cast<JDIMENSION>(bitmap.Width());
    cinfo.image_height = static_cast<JDIMENSION>(bitmap.Height());
    cinfo.input_components = 3;
    // JCS_EXT_BGR lets libjpeg take the bitmap's blue, green, red rows as they are.
    cinfo.in_color_space = JCS_EXT_BGR;
    // jpeg_set_defaults reads in_color_space, so it must come after it; colour space, quality and
    // progression then override its defaults.
    jpeg_set_defaults(&cinfo);
    if (greyscale) {
        jpeg_set_colorspace(&cinfo, JCS_GRAYSCALE);
    }
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (progressive) {
        jpeg_simple_progression(&cinfo);
    }
    if (!app1.empty()) {
        // Leaving out the JFIF APP0 marker puts the APP1 segment directly after SOI.
        cinfo.write_JFIF_header = FALSE;
    }
    jpeg_start_compress(&cinfo, TRUE);
    if (!app1.empty()) {
        // Markers must be written after jpeg_start_compress and before the first scanline.
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, app1.data(), static_cast<unsigned>(app1.size()));
    }
    std::vector<std::uint8_t> row(bitmap.RowBytes());
    while (cinfo.next_scanline < cinfo.image_height) {
        const std::uint8_t* source = bitmap.Row(static_cast<std::int32_t>(cinfo.next_scanline));
        // Each row is copied because jpeg_write_scanlines takes rows through non-const pointers.
        row.assign(source, source + bitmap.RowBytes());
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The buffer is taken over only once compression is done, as libjpeg may move it while
    // encoding.
    const std::unique_ptr<unsigned char, BufferFreer> bytes(encoded);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.get()),
               static_cast<std::streamsize>(encodedSize));
    if (!file.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::vector<std::uint8_t> ExifSegment(std::uint16_t orientation, bool bigEndian) {
    // The TIFF data starts at offset 6 of the payload; offsets inside it, such as 8 for the first
    // directory, count from its byte-order mark.
    std::vector<std::uint8_t> bytes = {'E', 'x', 'i', 'f', 0, 0};
    const auto put = [&](std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            // put writes the low `count` bytes of a value in the chosen order: 42 in two bytes is
            // 2A 00 little-endian, 00 2A big-endian.
            const int shift = 8 * (bigEndian ? count - 1 - i : i);
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    };
    put(bigEndian ? 0x4D4D : 0x4949, 2);
    put(42, 2);
    put(8, 4);  // the first directory right after the header
    struct Entry {
        std::uint16_t tag;
        std::uint16_t type;
        std::uint32_t value;
    };
    // Image width and height (LONG), Orientation (SHORT), X resolution's offset (RATIONAL).
    const Entry entries[] = {
        {0x0100, 4, 640}, {0x0101, 4, 480}, {0x0112, 3, orientation}, {0x011A, 5, 0}};
    // Each entry takes 12 bytes: tag, type, a count of 1 and a four-byte value field.
    put(std::size(entries), 2);
    for (const Entry& entry : entries) {
        put(entry.tag, 2);
        put(entry.type, 2);
        put(1, 4);
        if (entry.type == 3) {  // a SHORT sits in the first two of the value's four bytes
            put(entry.value, 2);
            put(0, 2);
        } else {
            put(entry.value, 4);
        }
    }
    // A zero offset ends the chain of directories.
    put(0, 4);  // no next directory
    return bytes;
}

}  // namespace lumora::test
