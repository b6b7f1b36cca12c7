#include "imaging/AreaResamplerKernels.h"

#include <cstring>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#define LUMORA_X86_VECTORS 1
#else
#define LUMORA_X86_VECTORS 0
#endif

namespace lumora::resampling {

namespace {

// The weights sum to one, so each filtered sample's 127.5 less adds up to exactly 127.5 less in a
// target pixel's sum: the 128 added after the shift (as 2^29 before it) leaves the half that
// rounds. The vector loops add it as a flip of each byte's top bit.
constexpr int kOutputShift = kWeightBits + kColumnFractionBits;
constexpr std::int32_t kOutputStart = 128 << kOutputShift;
static_assert((kColumnBias << kWeightBits) + (1 << (kOutputShift - 1)) == kOutputStart);

// Target pixels the 256-bit horizontal loop makes at once.
constexpr std::int32_t kBlockPixels = 8;

std::int16_t ToColumn(std::uint32_t sum) {
    return static_cast<std::int16_t>(static_cast<std::int32_t>(sum >> kColumnShift) - kColumnBias);
}

// ---- plain C++: the reference the vector loops must match byte for byte ----

void FilterRowsScalar(const std::uint8_t* const* rows, const std::uint16_t* weights, int taps,
                      std::int16_t* column, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t sum = kColumnHalf;
        for (int k = 0; k < taps; ++k) {
            sum += std::uint32_t{weights[k]} * rows[k][i];
        }
        column[i] = ToColumn(sum);
    }
}

void AddRowScalar(const std::uint8_t* row, std::uint32_t weight, std::uint32_t* sums,
                  std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        sums[i] += weight * row[i];
    }
}

void TakeSumsScalar(std::uint32_t* sums, std::int16_t* column, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        column[i] = ToColumn(sums[i]);
        sums[i] = kColumnHalf;
    }
}

void FilterColumnsScalar(const std::int16_t* column, const ColumnTaps& taps, std::uint8_t* out) {
    const std::uint16_t* weights = taps.weights.data();
    for (std::int32_t x = 0; x < taps.width; ++x, out += 3) {
        const std::int16_t* p = column + static_cast<std::size_t>(taps.first[x]) * 3;
        std::int32_t b = kOutputStart, g = kOutputStart, r = kOutputStart;
        for (std::int32_t k = 0; k < taps.taps; ++k, p += 3) {
            const std::int32_t w = *weights++;
            b += w * p[0];
            g += w * p[1];
            r += w * p[2];
        }
        out[0] = static_cast<std::uint8_t>(b >> kOutputShift);
        out[1] = static_cast<std::uint8_t>(g >> kOutputShift);
        out[2] = static_cast<std::uint8_t>(r >> kOutputShift);
    }
}

constexpr Kernels kScalar{FilterRowsScalar, AddRowScalar, TakeSumsScalar, FilterColumnsScalar};

#if LUMORA_X86_VECTORS

// The vertical pass multiplies 16-bit pairs with pmaddwd: two rows' samples side by side, or
// a row's sample beside kRoundingSample times kRoundingWeight, which is the rounding half less
// the bias: (sum + 32 - 127.5 * 2^14) >> 6 is the filtered sample less 127.5, exactly.
constexpr std::int16_t kRoundingSample = -2251;
constexpr std::int16_t kRoundingWeight = 928;
static_assert(kRoundingSample * kRoundingWeight ==
              static_cast<std::int32_t>(kColumnHalf) - (kColumnBias << kColumnShift));

std::int32_t WeightPair(std::uint32_t low, std::uint32_t high) {
    return static_cast<std::int32_t>(low | (high << 16));
}

// Unaligned loads and stores: the intrinsics' pointer types carry no alignment.
__m128i Load128(const void* from) {
    return _mm_loadu_si128(static_cast<const __m128i*>(from));
}
__m128i Load64(const void* from) {
    return _mm_loadl_epi64(static_cast<const __m128i*>(from));
}
void Store128(void* to, __m128i v) {
    _mm_storeu_si128(static_cast<__m128i*>(to), v);
}

// The rows' pointers `done` samples on, for the plain loop to finish a row.
struct RowsFrom {
    const std::uint8_t* rows[3];
    RowsFrom(const std::uint8_t* const* from, int taps, std::size_t done) {
        for (int k = 0; k < taps; ++k) {
            rows[k] = from[k] + done;
        }
    }
};

// ---- SSE2, which every x86-64 processor has ----

template <int Taps>
void FilterRowsSse2(const std::uint8_t* const* rows, const std::uint16_t* weights,
                    std::int16_t* column, std::size_t count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i rounding = _mm_set1_epi16(kRoundingSample);
    const __m128i start =
        _mm_set1_epi32(static_cast<std::int32_t>(kColumnHalf) - (kColumnBias << kColumnShift));
    // Rows 0 and 1 pair up; the odd row out pairs with the rounding.
    const __m128i first = _mm_set1_epi32(WeightPair(weights[0], Taps > 1 ? weights[1] : 0));
    const __m128i last = _mm_set1_epi32(WeightPair(weights[Taps - 1], kRoundingWeight));
    // Held in registers: the stores below may alias anything, rows[] included.
    const std::uint8_t* const row0 = rows[0];
    const std::uint8_t* const row1 = rows[Taps > 1 ? 1 : 0];
    const std::uint8_t* const row2 = rows[Taps - 1];
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i a = _mm_unpacklo_epi8(Load64(row0 + i), zero);
        __m128i low, high;
        if constexpr (Taps == 1) {
            low = _mm_madd_epi16(_mm_unpacklo_epi16(a, rounding), last);
            high = _mm_madd_epi16(_mm_unpackhi_epi16(a, rounding), last);
        } else {
            const __m128i b = _mm_unpacklo_epi8(Load64(row1 + i), zero);
            low = _mm_madd_epi16(_mm_unpacklo_epi16(a, b), first);
            high = _mm_madd_epi16(_mm_unpackhi_epi16(a, b), first);
            if constexpr (Taps == 2) {
                low = _mm_add_epi32(low, start);
                high = _mm_add_epi32(high, start);
            } else {
                const __m128i c = _mm_unpacklo_epi8(Load64(row2 + i), zero);
                low = _mm_add_epi32(low, _mm_madd_epi16(_mm_unpacklo_epi16(c, rounding), last));
                high = _mm_add_epi32(high, _mm_madd_epi16(_mm_unpackhi_epi16(c, rounding), last));
            }
        }
        Store128(column + i, _mm_packs_epi32(_mm_srai_epi32(low, kColumnShift),
                                             _mm_srai_epi32(high, kColumnShift)));
    }
    FilterRowsScalar(RowsFrom(rows, Taps, i).rows, weights, Taps, column + i, count - i);
}

void FilterRowsSse2(const std::uint8_t* const* rows, const std::uint16_t* weights, int taps,
                    std::int16_t* column, std::size_t count) {
    switch (taps) {
        case 1:
            return FilterRowsSse2<1>(rows, weights, column, count);
        case 2:
            return FilterRowsSse2<2>(rows, weights, column, count);
        case 3:
            return FilterRowsSse2<3>(rows, weights, column, count);
        default:
            return FilterRowsScalar(rows, weights, taps, column, count);
    }
}

void AddRowSse2(const std::uint8_t* row, std::uint32_t weight, std::uint32_t* sums,
                std::size_t count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i w = _mm_set1_epi32(static_cast<std::int32_t>(weight));  // pairs (weight, 0)
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i bytes = Load128(row + i);
        const __m128i words[2] = {_mm_unpacklo_epi8(bytes, zero), _mm_unpackhi_epi8(bytes, zero)};
        for (int half = 0; half < 2; ++half) {
            const __m128i low = _mm_madd_epi16(_mm_unpacklo_epi16(words[half], zero), w);
            const __m128i high = _mm_madd_epi16(_mm_unpackhi_epi16(words[half], zero), w);
            std::uint32_t* to = sums + i + 8 * half;
            Store128(to, _mm_add_epi32(Load128(to), low));
            Store128(to + 4, _mm_add_epi32(Load128(to + 4), high));
        }
    }
    AddRowScalar(row + i, weight, sums + i, count - i);
}

void TakeSumsSse2(std::uint32_t* sums, std::int16_t* column, std::size_t count) {
    const __m128i bias = _mm_set1_epi32(kColumnBias);
    const __m128i start = _mm_set1_epi32(static_cast<std::int32_t>(kColumnHalf));
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i low = _mm_sub_epi32(_mm_srli_epi32(Load128(sums + i), kColumnShift), bias);
        const __m128i high =
            _mm_sub_epi32(_mm_srli_epi32(Load128(sums + i + 4), kColumnShift), bias);
        Store128(column + i, _mm_packs_epi32(low, high));
        Store128(sums + i, start);
        Store128(sums + i + 4, start);
    }
    TakeSumsScalar(sums + i, column + i, count - i);
}

// One target pixel's sums [b, g, r, -] from its samples and its pairs of weights, each pair
// `stride` weights after the one before. SSE2 has no byte shuffle: two 64-bit loads, one pixel
// apart, interleaved.
inline __attribute__((always_inline)) __m128i SumPixelSse2(const std::int16_t* samples,
                                                           const std::int16_t* weights,
                                                           std::ptrdiff_t stride, int pairs) {
    __m128i sum = _mm_setzero_si128();
    for (int g = 0; g < pairs; ++g, samples += 6, weights += stride) {
        const __m128i pair = _mm_unpacklo_epi16(Load64(samples), Load64(samples + 3));
        sum = _mm_add_epi32(sum, _mm_madd_epi16(pair, Load128(weights)));
    }
    return sum;
}

// Writes 4 bytes, the pixel's 3 and one that the next pixel or the padding takes.
inline __attribute__((always_inline)) void StorePixelSse2(__m128i sum, std::uint8_t* out) {
    __m128i v = _mm_srai_epi32(sum, kOutputShift);
    v = _mm_packs_epi32(v, v);
    v = _mm_xor_si128(_mm_packs_epi16(v, v), _mm_set1_epi8(-128));
    const std::int32_t bgr = _mm_cvtsi128_si32(v);
    std::memcpy(out, &bgr, sizeof bgr);
}

// The target pixels from `x` on that follow the blocks, their weights one after another.
inline __attribute__((always_inline)) void FilterLastPixelsSse2(const std::int16_t* column,
                                                                const ColumnTaps& taps,
                                                                std::int32_t x, std::uint8_t* out) {
    const std::int32_t* offsets = taps.offsets.data();
    const int pairs = taps.pairs;
    const std::int32_t width = taps.width;
    const std::int16_t* weights = taps.pairWeights.data() + static_cast<std::size_t>(x) * pairs * 8;
    for (; x < width; ++x, weights += pairs * 8) {
        StorePixelSse2(SumPixelSse2(column + offsets[x], weights, 8, pairs),
                       out + static_cast<std::size_t>(x) * 3);
    }
}

void FilterColumnsSse2(const std::int16_t* column, const ColumnTaps& taps, std::uint8_t* out) {
    const std::int32_t* offsets = taps.offsets.data();
    const int pairs = taps.pairs;
    const std::int32_t blocked = taps.width / kBlockPixels * kBlockPixels;
    const std::int16_t* block = taps.pairWeights.data();
    for (std::int32_t x = 0; x < blocked; x += kBlockPixels) {
        for (std::int32_t i = 0; i < kBlockPixels; ++i) {
            // Pixel j of the block and pixel j + 4 share 16 weights for each pair.
            const std::int16_t* weights = block + ((i % 4) * pairs * 2 + i / 4) * 8;
            StorePixelSse2(SumPixelSse2(column + offsets[x + i], weights, 16, pairs),
                           out + static_cast<std::size_t>(x + i) * 3);
        }
        block += kBlockPixels * pairs * 8;
    }
    FilterLastPixelsSse2(column, taps, blocked, out);
}

constexpr Kernels kSse2{FilterRowsSse2, AddRowSse2, TakeSumsSse2, FilterColumnsSse2};

// ---- AVX2: the same arithmetic, twice as wide ----
//
// The 256-bit unpack and pack instructions work within each 128-bit half; unpacking to lows and
// highs and packing them back gives the samples in their order again.

#define LUMORA_AVX2 __attribute__((target("avx2")))

LUMORA_AVX2 __m256i Load256(const void* from) {
    return _mm256_loadu_si256(static_cast<const __m256i*>(from));
}
LUMORA_AVX2 void Store256(void* to, __m256i v) {
    _mm256_storeu_si256(static_cast<__m256i*>(to), v);
}

template <int Taps>
LUMORA_AVX2 void FilterRowsAvx2(const std::uint8_t* const* rows, const std::uint16_t* weights,
                                std::int16_t* column, std::size_t count) {
    const __m256i rounding = _mm256_set1_epi16(kRoundingSample);
    const __m256i start =
        _mm256_set1_epi32(static_cast<std::int32_t>(kColumnHalf) - (kColumnBias << kColumnShift));
    const __m256i first = _mm256_set1_epi32(WeightPair(weights[0], Taps > 1 ? weights[1] : 0));
    const __m256i last = _mm256_set1_epi32(WeightPair(weights[Taps - 1], kRoundingWeight));
    const std::uint8_t* const row0 = rows[0];
    const std::uint8_t* const row1 = rows[Taps > 1 ? 1 : 0];
    const std::uint8_t* const row2 = rows[Taps - 1];
    std::size_t i = 0;
#pragma GCC unroll 2
    for (; i + 16 <= count; i += 16) {
        const __m256i a = _mm256_cvtepu8_epi16(Load128(row0 + i));
        __m256i low, high;
        if constexpr (Taps == 1) {
            low = _mm256_madd_epi16(_mm256_unpacklo_epi16(a, rounding), last);
            high = _mm256_madd_epi16(_mm256_unpackhi_epi16(a, rounding), last);
        } else {
            const __m256i b = _mm256_cvtepu8_epi16(Load128(row1 + i));
            low = _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), first);
            high = _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), first);
            if constexpr (Taps == 2) {
                low = _mm256_add_epi32(low, start);
                high = _mm256_add_epi32(high, start);
            } else {
                const __m256i c = _mm256_cvtepu8_epi16(Load128(row2 + i));
                low = _mm256_add_epi32(low,
                                       _mm256_madd_epi16(_mm256_unpacklo_epi16(c, rounding), last));
                high = _mm256_add_epi32(
                    high, _mm256_madd_epi16(_mm256_unpackhi_epi16(c, rounding), last));
            }
        }
        Store256(column + i, _mm256_packs_epi32(_mm256_srai_epi32(low, kColumnShift),
                                                _mm256_srai_epi32(high, kColumnShift)));
    }
    FilterRowsScalar(RowsFrom(rows, Taps, i).rows, weights, Taps, column + i, count - i);
}

LUMORA_AVX2 void FilterRowsAvx2(const std::uint8_t* const* rows, const std::uint16_t* weights,
                                int taps, std::int16_t* column, std::size_t count) {
    switch (taps) {
        case 1:
            return FilterRowsAvx2<1>(rows, weights, column, count);
        case 2:
            return FilterRowsAvx2<2>(rows, weights, column, count);
        case 3:
            return FilterRowsAvx2<3>(rows, weights, column, count);
        default:
            return FilterRowsScalar(rows, weights, taps, column, count);
    }
}

LUMORA_AVX2 void AddRowAvx2(const std::uint8_t* row, std::uint32_t weight, std::uint32_t* sums,
                            std::size_t count) {
    const __m256i w = _mm256_set1_epi32(static_cast<std::int32_t>(weight));  // pairs (weight, 0)
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i samples = _mm256_cvtepu8_epi32(Load64(row + i));
        Store256(sums + i, _mm256_add_epi32(Load256(sums + i), _mm256_madd_epi16(samples, w)));
    }
    AddRowScalar(row + i, weight, sums + i, count - i);
}

LUMORA_AVX2 void TakeSumsAvx2(std::uint32_t* sums, std::int16_t* column, std::size_t count) {
    const __m256i bias = _mm256_set1_epi32(kColumnBias);
    const __m256i start = _mm256_set1_epi32(static_cast<std::int32_t>(kColumnHalf));
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m256i low =
            _mm256_sub_epi32(_mm256_srli_epi32(Load256(sums + i), kColumnShift), bias);
        const __m256i high =
            _mm256_sub_epi32(_mm256_srli_epi32(Load256(sums + i + 8), kColumnShift), bias);
        // Packing works within halves: lows 0-3 and 8-11, then 4-7 and 12-15; put them in order.
        Store256(column + i, _mm256_permute4x64_epi64(_mm256_packs_epi32(low, high), 0xD8));
        Store256(sums + i, start);
        Store256(sums + i + 8, start);
    }
    TakeSumsScalar(sums + i, column + i, count - i);
}

// Eight target pixels at a time: pixel j of a block in the low half of a vector, pixel j + 4 in
// the high half. A 128-bit load from a pixel's first sample holds the two source pixels of a pair
// of taps; a byte shuffle puts their blues, greens and reds side by side for pmaddwd.
template <int Pairs>
LUMORA_AVX2 void FilterColumnsAvx2(const std::int16_t* column, const ColumnTaps& taps,
                                   std::uint8_t* out) {
    const int pairs = Pairs > 0 ? Pairs : taps.pairs;
    // Samples 0 3 1 4 2 5 of 8 (blue, green, red of two pixels), the rest zero.
    const __m256i sideBySide =
        _mm256_setr_epi8(0, 1, 6, 7, 2, 3, 8, 9, 4, 5, 10, 11, -128, -128, -128, -128, 0, 1, 6, 7,
                         2, 3, 8, 9, 4, 5, 10, 11, -128, -128, -128, -128);
    // Four pixels of four bytes in each half to three bytes each, then the halves together.
    const __m256i dropFourth =
        _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -128, -128, -128, -128, 0, 1, 2, 4,
                         5, 6, 8, 9, 10, 12, 13, 14, -128, -128, -128, -128);
    const __m256i together = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
    const __m256i plus128 = _mm256_set1_epi8(-128);
    const std::int32_t* offsets = taps.offsets.data();
    const std::int16_t* weights = taps.pairWeights.data();
    const std::int32_t blocked = taps.width / kBlockPixels * kBlockPixels;
    for (std::int32_t x = 0; x < blocked; x += kBlockPixels) {
        __m256i sums[4];
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j) {
            const std::int16_t* low = column + offsets[x + j];
            const std::int16_t* high = column + offsets[x + j + 4];
            __m256i sum = _mm256_setzero_si256();
#pragma GCC unroll 4
            for (int g = 0; g < pairs; ++g) {
                const __m256i samples = _mm256_inserti128_si256(
                    _mm256_castsi128_si256(Load128(low + 6 * g)), Load128(high + 6 * g), 1);
                sum = _mm256_add_epi32(sum,
                                       _mm256_madd_epi16(_mm256_shuffle_epi8(samples, sideBySide),
                                                         Load256(weights + (j * pairs + g) * 16)));
            }
            sums[j] = _mm256_srai_epi32(sum, kOutputShift);
        }
        weights += kBlockPixels * pairs * 8;
        // Pixels 0 1 2 3 in the low half, 4 5 6 7 in the high one, 4 bytes each.
        const __m256i bytes =
            _mm256_xor_si256(_mm256_packs_epi16(_mm256_packs_epi32(sums[0], sums[1]),
                                                _mm256_packs_epi32(sums[2], sums[3])),
                             plus128);
        Store256(out + static_cast<std::size_t>(x) * 3,
                 _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(bytes, dropFourth), together));
    }
    FilterLastPixelsSse2(column, taps, blocked, out);
}

LUMORA_AVX2 void FilterColumnsAvx2(const std::int16_t* column, const ColumnTaps& taps,
                                   std::uint8_t* out) {
    switch (taps.pairs) {
        case 1:
            return FilterColumnsAvx2<1>(column, taps, out);
        case 2:
            return FilterColumnsAvx2<2>(column, taps, out);
        case 3:
            return FilterColumnsAvx2<3>(column, taps, out);
        default:
            return FilterColumnsAvx2<0>(column, taps, out);
    }
}

constexpr Kernels kAvx2{FilterRowsAvx2, AddRowAvx2, TakeSumsAvx2, FilterColumnsAvx2};

#endif  // LUMORA_X86_VECTORS

}  // namespace

ColumnTaps MakeColumnTaps(std::int32_t taps, std::vector<std::int32_t> first,
                          std::vector<std::uint16_t> weights) {
    ColumnTaps result;
    result.width = static_cast<std::int32_t>(first.size());
    result.taps = taps;
    result.pairs = (taps + 1) / 2;
    result.offsets.resize(first.size());
    for (std::size_t x = 0; x < first.size(); ++x) {
        result.offsets[x] = first[x] * 3;
    }
    const auto pairs = static_cast<std::size_t>(result.pairs);
    const auto blocked = static_cast<std::size_t>(result.width / kBlockPixels * kBlockPixels);
    result.pairWeights.assign(first.size() * pairs * 8, 0);
    for (std::size_t x = 0; x < first.size(); ++x) {
        // Where pixel x's first pair goes, and how far apart its pairs are.
        std::size_t at = x * pairs * 8;
        std::size_t stride = 8;
        if (x < blocked) {
            const std::size_t i = x % kBlockPixels;
            at = ((x - i) * pairs + ((i % 4) * pairs * 2 + i / 4)) * 8;
            stride = 16;
        }
        for (std::size_t g = 0; g < pairs; ++g, at += stride) {
            const std::size_t k = 2 * g;
            const std::int16_t a = static_cast<std::int16_t>(weights[x * taps + k]);
            const std::int16_t b = static_cast<std::int16_t>(
                k + 1 < static_cast<std::size_t>(taps) ? weights[x * taps + k + 1] : 0);
            const std::int16_t pair[8] = {a, b, a, b, a, b, 0, 0};
            std::memcpy(result.pairWeights.data() + at, pair, sizeof pair);
        }
    }
    result.first = std::move(first);
    result.weights = std::move(weights);
    return result;
}

const std::vector<Instructions>& SupportedInstructions() {
    static const std::vector<Instructions> supported = [] {
        std::vector<Instructions> sets{Instructions::Scalar};
#if LUMORA_X86_VECTORS
        sets.push_back(Instructions::Sse2);
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx2")) {
            sets.push_back(Instructions::Avx2);
        }
#endif
        return sets;
    }();
    return supported;
}

Instructions BestInstructions() {
    return SupportedInstructions().back();
}

const Kernels& KernelsFor(Instructions instructions) {
    Instructions chosen = Instructions::Scalar;
    for (const Instructions supported : SupportedInstructions()) {
        if (supported <= instructions) {
            chosen = supported;
        }
    }
    switch (chosen) {
#if LUMORA_X86_VECTORS
        case Instructions::Avx2:
            return kAvx2;
        case Instructions::Sse2:
            return kSse2;
#endif
        default:
            return kScalar;
    }
}

}  // namespace lumora::resampling
