#include "common/AreaResampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lumora {

namespace {

// Weights are in 1/2^14ths; the vertically filtered row keeps 8 fractional bits, so that a
// horizontal sum (at most 255.996 * 2^8 * 2^14) stays below 2^31.
constexpr int kWeightBits = 14;
constexpr std::uint32_t kOne = 1u << kWeightBits;
constexpr int kColumnFractionBits = 8;
constexpr int kColumnShift = kWeightBits - kColumnFractionBits;
constexpr int kOutputShift = kWeightBits + kColumnFractionBits;

// Weights that sum to one, in fixed point summing exactly to kOne: each is the step between
// rounded running totals, so no weight is off by a whole unit and a solid colour stays exact.
std::vector<std::uint16_t> FixedWeights(const std::vector<double>& weights) {
    std::vector<std::uint16_t> fixed(weights.size());
    double total = 0;
    std::int64_t previous = 0;
    for (std::size_t k = 0; k < weights.size(); ++k) {
        total += weights[k];
        const std::int64_t rounded =
            k + 1 == weights.size() ? std::int64_t{kOne} : std::llround(total * kOne);
        fixed[k] = static_cast<std::uint16_t>(rounded - previous);
        previous = rounded;
    }
    return fixed;
}

// One vertically filtered row: every channel of every source pixel, with the same weight per
// source row. Plain loops over contiguous, unaliased bytes, which the compiler turns into vector
// code; up to three rows are summed in one pass, more a row at a time.
void FilterRows(const std::uint8_t* const* rows, const std::uint16_t* weights, int taps,
                std::uint16_t* __restrict out, std::size_t count) {
    constexpr std::uint32_t kHalf = 1u << (kColumnShift - 1);
    const std::uint32_t w0 = weights[0];
    const std::uint8_t* __restrict in0 = rows[0];
    if (taps == 1) {
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = static_cast<std::uint16_t>((w0 * in0[i] + kHalf) >> kColumnShift);
        }
        return;
    }
    const std::uint32_t w1 = weights[1];
    const std::uint8_t* __restrict in1 = rows[1];
    if (taps == 2) {
        for (std::size_t i = 0; i < count; ++i) {
            out[i] =
                static_cast<std::uint16_t>((w0 * in0[i] + w1 * in1[i] + kHalf) >> kColumnShift);
        }
        return;
    }
    const std::uint32_t w2 = weights[2];
    const std::uint8_t* __restrict in2 = rows[2];
    if (taps == 3) {
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = static_cast<std::uint16_t>((w0 * in0[i] + w1 * in1[i] + w2 * in2[i] + kHalf) >>
                                                kColumnShift);
        }
        return;
    }
    std::vector<std::uint32_t> sums(count, kHalf);
    std::uint32_t* __restrict sum = sums.data();
    for (int k = 0; k < taps; ++k) {
        const std::uint32_t w = weights[k];
        const std::uint8_t* __restrict in = rows[k];
        for (std::size_t i = 0; i < count; ++i) {
            sum[i] += w * in[i];
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = static_cast<std::uint16_t>(sum[i] >> kColumnShift);
    }
}

// One target row from the filtered row: `Taps` neighbouring pixels per target pixel, the tap
// count known to the compiler so that the inner loop unrolls. Taps <= 0: read from `taps`.
template <int Taps>
void FilterColumns(const std::uint16_t* in, const std::int32_t* first, const std::uint16_t* weights,
                   int taps, std::uint8_t* out, std::int32_t width) {
    if constexpr (Taps > 0) {
        taps = Taps;
    }
    constexpr std::uint32_t kHalf = 1u << (kOutputShift - 1);
    for (std::int32_t x = 0; x < width; ++x, weights += taps, out += 3) {
        const std::uint16_t* p = in + static_cast<std::size_t>(first[x]) * 3;
        std::uint32_t b = kHalf, g = kHalf, r = kHalf;
        for (int k = 0; k < taps; ++k, p += 3) {
            const std::uint32_t w = weights[k];
            b += w * p[0];
            g += w * p[1];
            r += w * p[2];
        }
        out[0] = static_cast<std::uint8_t>(b >> kOutputShift);
        out[1] = static_cast<std::uint8_t>(g >> kOutputShift);
        out[2] = static_cast<std::uint8_t>(r >> kOutputShift);
    }
}

}  // namespace

AreaResampler::AxisTaps AreaResampler::ComputeTaps(std::int32_t sourceLength,
                                                   std::int32_t targetLength) {
    const std::int64_t s = sourceLength;
    const std::int64_t d = targetLength;
    std::vector<std::int32_t> first(static_cast<std::size_t>(d));
    std::vector<std::int32_t> last(static_cast<std::size_t>(d));
    std::vector<std::vector<std::uint16_t>> weights(static_cast<std::size_t>(d));
    if (d <= s) {
        // Target pixel i covers [i*s, (i+1)*s) and source pixel j covers [j*d, (j+1)*d), both in
        // units of 1/d source pixels: exact coverage, weights summing to one.
        std::vector<double> exact;
        for (std::int64_t i = 0; i < d; ++i) {
            const std::int64_t low = i * s;
            const std::int64_t high = (i + 1) * s;
            const std::int64_t j0 = low / d;
            const std::int64_t j1 = (high - 1) / d;
            first[i] = static_cast<std::int32_t>(j0);
            last[i] = static_cast<std::int32_t>(j1);
            exact.clear();
            for (std::int64_t j = j0; j <= j1; ++j) {
                const std::int64_t overlap = std::min(high, (j + 1) * d) - std::max(low, j * d);
                exact.push_back(static_cast<double>(overlap) / static_cast<double>(s));
            }
            weights[i] = FixedWeights(exact);
        }
    } else {
        // Bilinear between the two source pixel centres around the target pixel's centre.
        for (std::int64_t i = 0; i < d; ++i) {
            double centre =
                (static_cast<double>(i) + 0.5) * static_cast<double>(s) / static_cast<double>(d) -
                0.5;
            centre = std::clamp(centre, 0.0, static_cast<double>(s - 1));
            const auto j0 = static_cast<std::int32_t>(std::floor(centre));
            const double fraction = centre - j0;
            first[i] = j0;
            if (fraction > 0 && j0 + 1 < s) {
                last[i] = j0 + 1;
                weights[i] = FixedWeights({1 - fraction, fraction});
            } else {
                last[i] = j0;
                weights[i] = {static_cast<std::uint16_t>(kOne)};
            }
        }
    }
    AxisTaps axis;
    for (const auto& w : weights) {
        axis.taps = std::max(axis.taps, static_cast<std::int32_t>(w.size()));
    }
    axis.first = std::move(first);
    axis.last = std::move(last);
    axis.weights.assign(static_cast<std::size_t>(d * axis.taps), 0);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        std::copy(weights[i].begin(), weights[i].end(), axis.weights.begin() + i * axis.taps);
        // Padding taps must still read inside the source row.
        if (axis.first[i] + axis.taps > sourceLength) {
            const std::int32_t shift = axis.first[i] + axis.taps - sourceLength;
            axis.first[i] -= shift;
            auto begin = axis.weights.begin() + static_cast<std::ptrdiff_t>(i * axis.taps);
            std::rotate(begin, begin + (axis.taps - shift), begin + axis.taps);
        }
    }
    return axis;
}

AreaResampler::AreaResampler(PictureSize source, PictureSize target, RowSink sink)
    : source_(source), target_(target), sink_(std::move(sink)), identity_(source == target) {
    const auto sourceRowBytes = static_cast<std::size_t>(source.width) * 3;
    if (identity_) {
        ringRows_ = 1;
    } else {
        horizontal_ = ComputeTaps(source.width, target.width);
        vertical_ = ComputeTaps(source.height, target.height);
        // A target row needs source rows first..last, all held at once.
        ringRows_ = 1;
        for (std::size_t i = 0; i < vertical_.first.size(); ++i) {
            ringRows_ = std::max(ringRows_, vertical_.last[i] - vertical_.first[i] + 1);
        }
        column_.resize(sourceRowBytes);
        tapRows_.resize(static_cast<std::size_t>(vertical_.taps));
        out_.resize(static_cast<std::size_t>(target.width) * 3);
    }
    ring_.resize(sourceRowBytes * static_cast<std::size_t>(ringRows_));
}

std::uint8_t* AreaResampler::NextRow() {
    const auto slot = static_cast<std::size_t>(pushed_ % ringRows_);
    return ring_.data() + slot * static_cast<std::size_t>(source_.width) * 3;
}

void AreaResampler::PushRow() {
    if (identity_) {
        sink_(pushed_, NextRow());
        ++pushed_;
        return;
    }
    ++pushed_;
    EmitReadyRows();
}

void AreaResampler::EmitReadyRows() {
    const std::int32_t newest = pushed_ - 1;
    while (emitted_ < target_.height && vertical_.last[emitted_] <= newest) {
        FilterVertically(emitted_);
        FilterHorizontally();
        sink_(emitted_, out_.data());
        ++emitted_;
    }
}

void AreaResampler::FilterVertically(std::int32_t y) {
    const auto rowBytes = static_cast<std::size_t>(source_.width) * 3;
    const std::int32_t taps = vertical_.taps;
    // Padding taps have weight 0 and read a row inside the ring: no special case.
    std::vector<const std::uint8_t*>& rows = tapRows_;
    for (std::int32_t k = 0; k < taps; ++k) {
        const std::int32_t row = std::min(vertical_.first[y] + k, pushed_ - 1);
        rows[k] = ring_.data() + static_cast<std::size_t>(row % ringRows_) * rowBytes;
    }
    const std::uint16_t* weights = vertical_.weights.data() + static_cast<std::size_t>(y) * taps;
    FilterRows(rows.data(), weights, taps, column_.data(), rowBytes);
}

void AreaResampler::FilterHorizontally() {
    const std::uint16_t* in = column_.data();
    const std::int32_t* first = horizontal_.first.data();
    const std::uint16_t* weights = horizontal_.weights.data();
    const int taps = horizontal_.taps;
    std::uint8_t* out = out_.data();
    switch (taps) {
        case 1:
            FilterColumns<1>(in, first, weights, taps, out, target_.width);
            break;
        case 2:
            FilterColumns<2>(in, first, weights, taps, out, target_.width);
            break;
        case 3:
            FilterColumns<3>(in, first, weights, taps, out, target_.width);
            break;
        case 4:
            FilterColumns<4>(in, first, weights, taps, out, target_.width);
            break;
        default:
            FilterColumns<0>(in, first, weights, taps, out, target_.width);
    }
}

void AreaResampler::ResampleBitmap(const RasterBitmap& source, PictureSize target, RowSink sink) {
    AreaResampler resampler(source.Size(), target, std::move(sink));
    for (std::int32_t y = 0; y < source.Height(); ++y) {
        std::memcpy(resampler.NextRow(), source.Row(y), source.RowBytes());
        resampler.PushRow();
    }
}

}  // namespace lumora
