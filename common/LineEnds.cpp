/*
 * Counts line ends in a byte range: every CR, and every LF whose preceding byte is not a CR. The
 * counter is chosen once per process among an AVX2, an SSE2 and a byte-by-byte loop. The vector
 * loops count bytes[0] with the plain loop and the caller's afterCr. From then on they compare
 * each block with the same block loaded one byte earlier, so no state passes between blocks. Each
 * loop passes its leftover tail to the next narrower one, with afterCr taken from the last byte it
 * counted.
 */
#include "common/LineEnds.h"

#include <algorithm>
#include <cstdint>

#include "platform/X86Vectors.h"

namespace lumora {
namespace {

// afterCr seeds the test for the first byte and then tracks the previous byte. Example: "\r\n\n"
// with afterCr false counts the CR (1), skips the LF after it, and counts the last LF (2).
std::size_t CountLineEndsPlain(const char* bytes, std::size_t size, bool afterCr) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const bool cr = bytes[i] == '\r';
        count += static_cast<std::size_t>(cr || (bytes[i] == '\n' && !afterCr));
        afterCr = cr;
    }
    return count;
}

#if LUMORA_X86_VECTORS

// A byte lane counts at most one end a step; it is summed into the total before it could pass 255.
constexpr std::size_t kStepsPerSum = 255;

// From bytes[1]: the byte before every position is in the buffer, so no carry runs between steps.
std::size_t CountLineEndsSse2(const char* bytes, std::size_t size, bool afterCr) {
    if (size == 0) {
        return 0;
    }
    // bytes[0] has no earlier byte inside the buffer, so it is counted here with the caller's
    // afterCr; the vector loop starts at 1 so that bytes + i - 1 is always readable.
    std::size_t count = CountLineEndsPlain(bytes, 1, afterCr);
    std::size_t i = 1;
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (size - i >= 16) {
        // Capped so no byte lane passes 255 before it is summed. Example: 10000 bytes left gives
        // 625 blocks, taken as 255, 255 and then 115.
        const std::size_t steps = std::min((size - i) / 16, kStepsPerSum);
        __m128i lanes = _mm_setzero_si128();
        for (std::size_t s = 0; s < steps; ++s, i += 16) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
            const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i - 1));
            // A lane is an end when its byte is CR, or when it is LF and the byte before it is not
            // CR; andnot clears the LF match wherever that earlier byte matched CR.
            const __m128i ends = _mm_or_si128(
                _mm_cmpeq_epi8(here, cr),
                _mm_andnot_si128(_mm_cmpeq_epi8(before, cr), _mm_cmpeq_epi8(here, lf)));
            lanes = _mm_sub_epi8(lanes, ends);  // an end is all ones: -1
        }
        // SAD against zero adds the eight bytes of each half into a 64-bit sum; the two halves are
        // then read out and added.
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
    // Fewer than 16 bytes remain here; i is at least 1, so bytes[i - 1] is the last byte counted.
    return count + CountLineEndsPlain(bytes + i, size - i, bytes[i - 1] == '\r');
}

#define LUMORA_AVX2 __attribute__((target("avx2")))

// Reads from at - 1, so callers pass an address at least one byte into the buffer.
LUMORA_AVX2 __m256i LineEndsAvx2(const char* at) {
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 1));
    return _mm256_or_si256(_mm256_cmpeq_epi8(here, cr),
                           _mm256_andnot_si256(_mm256_cmpeq_epi8(before, cr),
                                               _mm256_cmpeq_epi8(here, _mm256_set1_epi8('\n'))));
}

// The SAD leaves four 64-bit sums; adding the two 128-bit halves leaves two, which are then added.
LUMORA_AVX2 std::size_t SumLanesAvx2(__m256i lanes) {
    const __m256i sums = _mm256_sad_epu8(lanes, _mm256_setzero_si256());
    const __m128i pairs =
        _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    return static_cast<std::size_t>(_mm_cvtsi128_si64(pairs)) +
           static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(pairs, pairs)));
}

// 128 bytes a step into four counters, so that the loop's own instructions are few beside the
// counting.
LUMORA_AVX2 std::size_t CountLineEndsAvx2(const char* bytes, std::size_t size, bool afterCr) {
    if (size == 0) {
        return 0;
    }
    std::size_t count = CountLineEndsPlain(bytes, 1, afterCr);
    std::size_t i = 1;
    while (size - i >= 128) {
        // Each step adds at most one end to each byte lane of each of the four counters, so the
        // same 255-step cap applies.
        const std::size_t steps = std::min((size - i) / 128, kStepsPerSum);
        __m256i lanes[4] = {};
        for (std::size_t s = 0; s < steps; ++s, i += 128) {
            lanes[0] = _mm256_sub_epi8(lanes[0], LineEndsAvx2(bytes + i));
            lanes[1] = _mm256_sub_epi8(lanes[1], LineEndsAvx2(bytes + i + 32));
            lanes[2] = _mm256_sub_epi8(lanes[2], LineEndsAvx2(bytes + i + 64));
            lanes[3] = _mm256_sub_epi8(lanes[3], LineEndsAvx2(bytes + i + 96));
        }
        count += SumLanesAvx2(lanes[0]) + SumLanesAvx2(lanes[1]) + SumLanesAvx2(lanes[2]) +
                 SumLanesAvx2(lanes[3]);
    }
    // Fewer than 128 bytes remain; SSE2 takes up to seven more 16-byte blocks and passes the rest
    // to the plain loop.
    return count + CountLineEndsSse2(bytes + i, size - i, bytes[i - 1] == '\r');
}

using Counter = std::size_t (*)(const char*, std::size_t, bool);

// __builtin_cpu_init fills the CPU data that __builtin_cpu_supports reads; without AVX2 support
// the SSE2 loop is used.
Counter BestCounter() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? CountLineEndsAvx2 : CountLineEndsSse2;
}

#endif

}  // namespace

std::size_t CountLineEnds(const char* bytes, std::size_t size, bool afterCr) {
#if LUMORA_X86_VECTORS
    // A function-local static is initialised once, on the first call, and that initialisation is
    // thread-safe; later calls reuse the chosen counter.
    static const Counter counter = BestCounter();
    return counter(bytes, size, afterCr);
#else
    return CountLineEndsPlain(bytes, size, afterCr);
#endif
}

}  // namespace lumora
