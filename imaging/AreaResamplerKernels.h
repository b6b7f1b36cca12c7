#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The inner loops of AreaResampler: a vertical pass that makes one fixed-point row from one to
// three source rows (or from the sums of many), and a horizontal pass that makes target pixels
// from that row. Each comes in plain C++ and in the x86 vector instruction sets, chosen by what
// the processor has. All do the same integer arithmetic, exact until the one final shift, so every
// set gives the same bytes: a picture made on one machine is the one made on any other.
namespace lumora::resampling {

// Weights are in 1/2^14ths and sum exactly to one. The vertically filtered row keeps 8 fractional
// bits and is stored less 127.5, as signed 16-bit samples that the vector multiply-add
// instructions take. The half left in makes the rounding of the horizontal pass: a target
// sample is (sum of weight * sample) / 2^22 + 128, rounded down, with no rounding term to add.
inline constexpr int kWeightBits = 14;
inline constexpr std::uint32_t kOne = 1u << kWeightBits;
inline constexpr int kColumnFractionBits = 8;
inline constexpr int kColumnShift = kWeightBits - kColumnFractionBits;
inline constexpr std::uint32_t kColumnHalf = 1u << (kColumnShift - 1);
inline constexpr std::int32_t kColumnBias = (1 << 15) - (1 << 7);

// Samples past a filtered row's end that the horizontal vector loops may read (with weight 0),
// and bytes past a target row's end that they may write.
inline constexpr std::size_t kColumnPadding = 8;
inline constexpr std::size_t kOutputPadding = 32;

enum class Instructions { Scalar, Sse2, Avx2 };

// The horizontal pass's taps: for each target pixel, `taps` weights from source pixel `first`
// on, and the same weights laid out for the vector loops.
struct ColumnTaps {
    std::int32_t width = 0;
    std::int32_t taps = 1;
    std::vector<std::int32_t> first;
    std::vector<std::uint16_t> weights;  // taps per target pixel, 0 for padding
    // The vector loops read two taps at a time: `pairs` groups of eight 16-bit weights per target
    // pixel, [a b a b a b 0 0] for the blue, green and red of two neighbouring source pixels.
    // Whole blocks of eight target pixels interleave pixels j and j + 4 so that one 256-bit load
    // holds the same pair of both; the last width % 8 pixels follow one after another.
    std::int32_t pairs = 1;
    std::vector<std::int32_t> offsets;  // 3 * first: where a target pixel's samples start
    std::vector<std::int16_t> pairWeights;
};

// `first` and `weights` as above; every first + taps at most the source width.
ColumnTaps MakeColumnTaps(std::int32_t taps, std::vector<std::int32_t> first,
                          std::vector<std::uint16_t> weights);

struct Kernels {
    // column[i] = (sum over k of weights[k] * rows[k][i], rounded) less 127.5, for 1 to 3 rows.
    void (*filterRows)(const std::uint8_t* const* rows, const std::uint16_t* weights, int taps,
                       std::int16_t* column, std::size_t count);
    // sums[i] += weight * row[i]: a source row added to a target row that spans many.
    void (*addRow)(const std::uint8_t* row, std::uint32_t weight, std::uint32_t* sums,
                   std::size_t count);
    // The summed target row as filterRows would give it; the sums start again from kColumnHalf
    // (the rounding of the shift that ends them).
    void (*takeSums)(std::uint32_t* sums, std::int16_t* column, std::size_t count);
    // The target row's taps.width pixels (3 bytes each) from the filtered row, which has
    // kColumnPadding samples past its end; `out` has kOutputPadding bytes past its end.
    void (*filterColumns)(const std::int16_t* column, const ColumnTaps& taps, std::uint8_t* out);
};

// The sets this processor runs, plain C++ first, the widest last.
const std::vector<Instructions>& SupportedInstructions();
Instructions BestInstructions();

// The kernels of `instructions`, or of the widest supported set below it.
const Kernels& KernelsFor(Instructions instructions);

}  // namespace lumora::resampling
