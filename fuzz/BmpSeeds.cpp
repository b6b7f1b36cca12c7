// Bitmaps in each storage the reader takes, a few pixels each.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/SeedCorpus.h"
#include "imaging/BmpFormat.h"

namespace lumora::fuzz {

namespace {

// The defaults give a 5 by 3, 24-bit uncompressed bitmap with no palette and no masks; each seed
// below changes only the fields it names.
struct BmpSeed {
    std::uint32_t headerBytes = bmp::kInfoHeaderBytes;
    std::int32_t width = 5;
    std::int32_t height = 3;  // negative: top-down
    std::uint16_t bits = 24;
    std::uint32_t compression = bmp::kCompressionRgb;
    std::uint32_t paletteEntries = 0;
    std::vector<std::uint32_t> masks{};  // red, green, blue (, alpha)
    std::string pixels{};                // empty: made from a pattern
};

// Writes the value's low bytes, least significant first: Le(0x1234, 2) gives 0x34 then 0x12.
std::string Le(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return out;
}

// Rows bottom-up, each padded to 4 bytes; pixel (x, y) holds a value that differs from its
// neighbours', so that every bit of the storage is used.
std::string PatternRows(std::int32_t width, std::int32_t height, std::uint16_t bits) {
    // A negative (top-down) height still gives its absolute count of rows.
    const std::uint32_t rows = static_cast<std::uint32_t>(height < 0 ? -height : height);
    std::string data;
    for (std::uint32_t y = 0; y < rows; ++y) {
        std::string row(bmp::RowStride(static_cast<std::uint64_t>(width), bits), '\0');
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(width); ++x) {
            const std::uint32_t value = x * 37 + y * 101 + 11;
            // bit is the pixel's first bit in the row; below 8 bits a pixel is packed from the
            // high end of its byte: with 4 bits, pixel 0 takes shift 4 (the high nibble) and pixel
            // 1 shift 0.
            const std::uint32_t bit = x * bits;
            if (bits < 8) {
                const std::uint32_t index = value & ((1u << bits) - 1);
                row[bit / 8] = static_cast<char>(row[bit / 8] | (index << (8 - bits - bit % 8)));
            } else {
                // From 8 bits up the value is written little-endian in bits / 8 bytes at its
                // offset: a 24-bit pixel 2 starts at byte 6.
                const std::string bytes = Le(value * 0x01030507u, bits / 8);
                row.replace(bit / 8, bytes.size(), bytes);
            }
        }
        data += row;
    }
    return data;
}

std::string Bytes(const BmpSeed& seed) {
    // The core header stores width, height, planes and bits as 16-bit fields at offsets 4 to 10;
    // the others use 32-bit width and height and also carry compression, resolution and palette
    // count.
    const bool core = seed.headerBytes == bmp::kCoreHeaderBytes;
    // Zero-filled and sized for the largest header; only the first headerBytes of it are written
    // out, so the 16-byte seed keeps just size, width, height, planes and bits.
    std::array<std::uint8_t, bmp::kV5HeaderBytes> info{};
    bmp::StoreU32(info.data(), seed.headerBytes);
    if (core) {
        bmp::StoreU16(info.data() + 4, static_cast<std::uint16_t>(seed.width));
        bmp::StoreU16(info.data() + 6, static_cast<std::uint16_t>(seed.height));
        bmp::StoreU16(info.data() + 8, 1);
        bmp::StoreU16(info.data() + 10, seed.bits);
    } else {
        bmp::StoreU32(info.data() + 4, static_cast<std::uint32_t>(seed.width));
        bmp::StoreU32(info.data() + 8, static_cast<std::uint32_t>(seed.height));
        bmp::StoreU16(info.data() + 12, 1);
        bmp::StoreU16(info.data() + 14, seed.bits);
        bmp::StoreU32(info.data() + 16, seed.compression);
        bmp::StoreU32(info.data() + 24, bmp::kPixelsPerMetre96Dpi);
        bmp::StoreU32(info.data() + 28, bmp::kPixelsPerMetre96Dpi);
        bmp::StoreU32(info.data() + 32, seed.paletteEntries);
    }
    std::string tables;
    // Headers at least kV2HeaderBytes long hold the masks from offset 40; shorter ones get them as
    // a table after the header, as the 16-bit bitfields seed does.
    const bool masksInHeader = seed.headerBytes >= bmp::kV2HeaderBytes;
    for (std::size_t i = 0; i < seed.masks.size(); ++i) {
        if (masksInHeader) {
            bmp::StoreU32(info.data() + 40 + 4 * i, seed.masks[i]);
        } else {
            tables += Le(seed.masks[i], 4);
        }
    }
    for (std::uint32_t i = 0; i < seed.paletteEntries; ++i) {
        const std::uint32_t colour = i * 0x00254A6Fu;  // blue, green, red (, 0)
        // Core palettes use 3-byte entries, the others 4 with a zero fourth byte.
        tables += Le(colour & 0xFFFFFF, core ? 3 : 4);
    }
    const std::string pixels =
        seed.pixels.empty() ? PatternRows(seed.width, seed.height, seed.bits) : seed.pixels;
    // The pixels start after the file header, info header, masks and palette; the size field adds
    // the pixel bytes to that offset, and the four zero bytes between them fill the reserved
    // fields.
    const std::uint32_t offset =
        static_cast<std::uint32_t>(bmp::kFileHeaderBytes + seed.headerBytes + tables.size());
    return "BM" + Le(offset + static_cast<std::uint32_t>(pixels.size()), 4) + Le(0, 4) +
           Le(offset, 4) +
           std::string(reinterpret_cast<const char*>(info.data()), seed.headerBytes) + tables +
           pixels;
}

// Each int becomes one char, so byte tables can be written as plain numbers up to 255.
std::string Raw(std::initializer_list<int> bytes) {
    std::string out;
    for (const int byte : bytes) {
        out += static_cast<char>(byte);
    }
    return out;
}

}  // namespace

std::vector<Seed> BmpSeeds() {
    // RLE rows bottom-up: runs, literals padded to 16 bits, a delta, line ends, the bitmap's end.
    const std::string rle8 = Raw({3, 1, 0, 3, 2, 3, 4, 0, 0, 0,           // 1 1 1 2 3 4
                                  0, 2, 2, 0, 4, 5, 0, 0,                 // skip 2, 5 5 5 5
                                  0, 6, 9, 8, 7, 6, 5, 4, 0, 0,           // 9 8 7 6 5 4
                                  0, 2, 1, 0, 2, 3, 0, 1});               // skip 1 up, 3 3, end
    const std::string rle4 = Raw({4, 0x12, 0,    3,    0x34, 0x50, 0, 0,  // 1 2 1 2 3 4 5
                                  0, 2,    3,    0,    4,    0xAB, 0, 0,  // skip 3, A B A B
                                  0, 7,    0x12, 0x34, 0x56, 0x70, 0, 0,  // 1 2 3 4 5 6 7
                                  2, 0xCD, 0,    1});                     // C D, end
    // Designated initializers must follow BmpSeed's member order; each entry differs from the
    // default only where it names a field.
    const BmpSeed seeds[] = {
        {},
        {.height = -3},
        {.headerBytes = bmp::kV5HeaderBytes, .width = 4, .height = 2},
        {.width = 9, .bits = 1, .paletteEntries = 2},
        {.width = 7, .height = 2, .bits = 2, .paletteEntries = 4},
        {.bits = 4, .paletteEntries = 16},
        {.bits = 8, .paletteEntries = 20},
        {.width = 6, .height = -2, .bits = 8, .paletteEntries = 256},
        {.bits = 16},
        {.bits = 16, .compression = bmp::kCompressionBitFields, .masks = {0xF800, 0x07E0, 0x001F}},
        {.bits = 32},
        {.headerBytes = bmp::kV4HeaderBytes,
         .bits = 32,
         .compression = bmp::kCompressionBitFields,
         .masks = {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF}},
        {.headerBytes = bmp::kV2HeaderBytes,
         .bits = 32,
         .compression = bmp::kCompressionBitFields,
         .masks = {0x3FF00000, 0x000FFC00, 0x000003FF}},
        {.bits = 32,
         .compression = bmp::kCompressionAlphaBitFields,
         .masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}},
        {.headerBytes = bmp::kCoreHeaderBytes, .bits = 8, .paletteEntries = 256},
        {.headerBytes = bmp::kCoreHeaderBytes, .width = 3, .bits = 24},
        {.headerBytes = bmp::kOs2MaxHeaderBytes, .bits = 4, .paletteEntries = 16},
        {.headerBytes = 16, .width = 4, .bits = 8, .paletteEntries = 256},
        {.width = 6,
         .height = 4,
         .bits = 8,
         .compression = bmp::kCompressionRle8,
         .paletteEntries = 10,
         .pixels = rle8},
        {.width = 7,
         .height = 4,
         .bits = 4,
         .compression = bmp::kCompressionRle4,
         .paletteEntries = 16,
         .pixels = rle4},
    };
    std::vector<Seed> result;
    for (const BmpSeed& seed : seeds) {
        // The name spells out header size, bits, compression, size and palette count; the 6 by -2
        // seed, for one, ends in "-6x-2-p256.bmp".
        std::string name = "h" + std::to_string(seed.headerBytes) + "-" +
                           std::to_string(seed.bits) + "bit-c" + std::to_string(seed.compression) +
                           "-" + std::to_string(seed.width) + "x" + std::to_string(seed.height) +
                           "-p" + std::to_string(seed.paletteEntries) + ".bmp";
        // Each seed is tagged "bmp" and carries its name and assembled bytes.
        result.push_back({"bmp", std::move(name), Bytes(seed)});
    }
    return result;
}

}  // namespace lumora::fuzz
