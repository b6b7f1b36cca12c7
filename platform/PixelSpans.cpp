/*
 * Fills or copies runs of 32-bit pixels. On x86 builds each function picks its path once, at its
 * first call, from a check of the processor: the AVX2 loops pass what is left under 32 pixels to
 * the SSE2 loops, which finish the last under 16 one pixel at a time. Other builds use std::fill_n
 * and std::copy_n. Every load and store is unaligned, so runs need no particular alignment.
 */
#include "platform/PixelSpans.h"

#include <algorithm>

#include "platform/X86Vectors.h"

namespace lumora {
namespace {

#if LUMORA_X86_VECTORS

// 16 bytes a store: every x86-64 processor has SSE2. Four stores a step, the rest one by one.
void FillSse2(std::uint32_t* pixels, std::size_t count, std::uint32_t value) {
    // The value is repeated in all four lanes, so each store writes four pixels.
    const __m128i four = _mm_set1_epi32(static_cast<int>(value));
    std::size_t i = 0;
    // For 37 pixels this loop covers 0 to 31 in two steps, and the scalar loop sets the remaining
    // 5.
    for (; i + 16 <= count; i += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), four);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i + 4), four);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i + 8), four);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i + 12), four);
    }
    for (; i < count; ++i) {
        pixels[i] = value;
    }
}

void CopySse2(const std::uint32_t* from, std::size_t count, std::uint32_t* to) {
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        for (std::size_t k = 0; k < 16; k += 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + k),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + k)));
        }
    }
    for (; i < count; ++i) {
        to[i] = from[i];
    }
}

// The attribute allows AVX2 instructions in the marked functions only; the rest of the program is
// built without them, and these functions run only when HasAvx2 is true.
#define LUMORA_AVX2 __attribute__((target("avx2")))

LUMORA_AVX2 void FillAvx2(std::uint32_t* pixels, std::size_t count, std::uint32_t value) {
    const __m256i eight = _mm256_set1_epi32(static_cast<int>(value));
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + i), eight);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + i + 8), eight);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + i + 16), eight);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + i + 24), eight);
    }
    // For 45 pixels one AVX2 step covers 32; the 13 left are fewer than 16, so the SSE2 helper
    // sets them one by one.
    FillSse2(pixels + i, count - i, value);
}

LUMORA_AVX2 void CopyAvx2(const std::uint32_t* from, std::size_t count, std::uint32_t* to) {
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const auto* in = reinterpret_cast<const __m256i*>(from + i);
        auto* out = reinterpret_cast<__m256i*>(to + i);
        const __m256i a = _mm256_loadu_si256(in);
        const __m256i b = _mm256_loadu_si256(in + 1);
        const __m256i c = _mm256_loadu_si256(in + 2);
        const __m256i d = _mm256_loadu_si256(in + 3);
        _mm256_storeu_si256(out, a);
        _mm256_storeu_si256(out + 1, b);
        _mm256_storeu_si256(out + 2, c);
        _mm256_storeu_si256(out + 3, d);
    }
    CopySse2(from + i, count - i, to + i);
}

bool HasAvx2() {
    // Initialised first so that the check gives a correct answer even if it runs before static
    // constructors have run.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

#endif

}  // namespace

void FillPixels(std::uint32_t* pixels, std::size_t count, std::uint32_t value) {
#if LUMORA_X86_VECTORS
    // A function-local static, so the processor is checked once, with thread-safe initialisation.
    static const bool avx2 = HasAvx2();
    (avx2 ? FillAvx2 : FillSse2)(pixels, count, value);
#else
    std::fill_n(pixels, count, value);
#endif
}

void CopyPixels(const std::uint32_t* from, std::size_t count, std::uint32_t* to) {
#if LUMORA_X86_VECTORS
    static const bool avx2 = HasAvx2();
    (avx2 ? CopyAvx2 : CopySse2)(from, count, to);
#else
    std::copy_n(from, count, to);
#endif
}

}  // namespace lumora
