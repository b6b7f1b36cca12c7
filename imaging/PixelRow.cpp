#include "imaging/PixelRow.h"

#include "platform/X86Vectors.h"

namespace lumora {
namespace {

void BgrToScreenPixelsPlain(const std::uint8_t* bgr, std::uint32_t* pixels, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i, bgr += 3) {
        pixels[i] = std::uint32_t{bgr[2]} << 16 | std::uint32_t{bgr[1]} << 8 | bgr[0];
    }
}

void ScreenPixelsToBgrPlain(const std::uint32_t* pixels, std::uint8_t* bgr, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i, bgr += 3) {
        bgr[0] = static_cast<std::uint8_t>(pixels[i]);
        bgr[1] = static_cast<std::uint8_t>(pixels[i] >> 8);
        bgr[2] = static_cast<std::uint8_t>(pixels[i] >> 16);
    }
}

#if LUMORA_X86_VECTORS

#define LUMORA_SSSE3 __attribute__((target("ssse3")))

// Four pixels from a 16-byte load of which 12 are theirs; so the last pixels are left to the
// plain loop, which reads no byte past the row.
LUMORA_SSSE3 void FourPixels(const std::uint8_t* bgr, std::uint32_t* pixels, __m128i spread) {
    const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bgr));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), _mm_shuffle_epi8(in, spread));
}

LUMORA_SSSE3 void BgrToScreenPixelsSsse3(const std::uint8_t* bgr, std::uint32_t* pixels,
                                         std::int32_t count) {
    // Byte k of the result takes byte spread[k] of the input; -1 (high bit set) takes zero.
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    std::int32_t i = 0;
    // A load at pixel i reads up to byte 3 i + 15: i + 6 <= count keeps it inside the row.
    for (; i + 18 <= count; i += 16) {
        FourPixels(bgr + 3 * i, pixels + i, spread);
        FourPixels(bgr + 3 * i + 12, pixels + i + 4, spread);
        FourPixels(bgr + 3 * i + 24, pixels + i + 8, spread);
        FourPixels(bgr + 3 * i + 36, pixels + i + 12, spread);
    }
    for (; i + 6 <= count; i += 4) {
        FourPixels(bgr + 3 * i, pixels + i, spread);
    }
    BgrToScreenPixelsPlain(bgr + 3 * i, pixels + i, count - i);
}

// Four pixels packed into the first 12 bytes of a 16-byte store, whose last 4 the next store
// overwrites; so the last pixels are left to the plain loop, which writes no byte past the row.
LUMORA_SSSE3 void ScreenPixelsToBgrSsse3(const std::uint32_t* pixels, std::uint8_t* bgr,
                                         std::int32_t count) {
    const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    std::int32_t i = 0;
    // A store at pixel i writes up to byte 3 i + 15: i + 6 <= count keeps it inside the row.
    for (; i + 6 <= count; i += 4) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bgr + 3 * i), _mm_shuffle_epi8(in, pack));
    }
    ScreenPixelsToBgrPlain(pixels + i, bgr + 3 * i, count - i);
}

#define LUMORA_AVX2 __attribute__((target("avx2")))

// Eight pixels: each lane packs its four into 12 bytes, then the lanes' words are moved together
// into the first 24 bytes of a 32-byte store.
LUMORA_AVX2 void ScreenPixelsToBgrAvx2(const std::uint32_t* pixels, std::uint8_t* bgr,
                                       std::int32_t count) {
    const __m256i pack = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0,
                                          1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i together = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);
    std::int32_t i = 0;
    // A store at pixel i writes up to byte 3 i + 31: i + 11 <= count keeps it inside the row.
    for (; i + 11 <= count; i += 8) {
        const __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(bgr + 3 * i),
                            _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(in, pack), together));
    }
    ScreenPixelsToBgrSsse3(pixels + i, bgr + 3 * i, count - i);
}

// Eight pixels from a 32-byte load of which 24 are theirs: the upper half's four are moved to the
// upper lane, where the same shuffle spreads them.
LUMORA_AVX2 void EightPixels(const std::uint8_t* bgr, std::uint32_t* pixels, __m256i lanes,
                             __m256i spread) {
    const __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bgr));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels),
                        _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(in, lanes), spread));
}

LUMORA_AVX2 void BgrToScreenPixelsAvx2(const std::uint8_t* bgr, std::uint32_t* pixels,
                                       std::int32_t count) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 3, 4, 5, 6);
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0,
                                            1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    std::int32_t i = 0;
    // A load at pixel i reads up to byte 3 i + 31: i + 11 <= count keeps it inside the row.
    for (; i + 19 <= count; i += 16) {
        EightPixels(bgr + 3 * i, pixels + i, lanes, spread);
        EightPixels(bgr + 3 * i + 24, pixels + i + 8, lanes, spread);
    }
    for (; i + 11 <= count; i += 8) {
        EightPixels(bgr + 3 * i, pixels + i, lanes, spread);
    }
    BgrToScreenPixelsSsse3(bgr + 3 * i, pixels + i, count - i);
}

using Converter = void (*)(const std::uint8_t*, std::uint32_t*, std::int32_t);
using Packer = void (*)(const std::uint32_t*, std::uint8_t*, std::int32_t);

// The widest of the three forms of a loop the processor runs.
template <typename Loop>
Loop Best(Loop avx2, Loop ssse3, Loop plain) {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) {
        return avx2;
    }
    return __builtin_cpu_supports("ssse3") ? ssse3 : plain;
}

#endif

}  // namespace

void BgrToScreenPixels(const std::uint8_t* bgr, std::uint32_t* pixels, std::int32_t count) {
#if LUMORA_X86_VECTORS
    static const Converter converter =
        Best<Converter>(BgrToScreenPixelsAvx2, BgrToScreenPixelsSsse3, BgrToScreenPixelsPlain);
    converter(bgr, pixels, count);
#else
    BgrToScreenPixelsPlain(bgr, pixels, count);
#endif
}

void ScreenPixelsToBgr(const std::uint32_t* pixels, std::uint8_t* bgr, std::int32_t count) {
#if LUMORA_X86_VECTORS
    static const Packer packer =
        Best<Packer>(ScreenPixelsToBgrAvx2, ScreenPixelsToBgrSsse3, ScreenPixelsToBgrPlain);
    packer(pixels, bgr, count);
#else
    ScreenPixelsToBgrPlain(pixels, bgr, count);
#endif
}

}  // namespace lumora
