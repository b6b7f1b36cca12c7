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
constexpr std::uint32_t kColumnHalf = 1u << (kColumnShift - 1);

// Up to this many source rows per target row are held and summed at once; a stronger reduction sums
// each row into the target rows it falls in as it arrives, and holds only those sums.
constexpr int kMostHeldRows = 3;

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

// One vertically filtered row from one to kMostHeldRows source rows: every channel of every source
// pixel, with the same weight per source row. Plain loops over contiguous, unaliased bytes, which
// the compiler turns into vector code.
void FilterRows(const std::uint8_t* const* rows, const std::uint16_t* weights, int taps,
                std::uint16_t* __restrict out, std::size_t count) {
    constexpr std::uint32_t kHalf = kColumnHalf;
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
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = static_cast<std::uint16_t>((w0 * in0[i] + w1 * in1[i] + w2 * in2[i] + kHalf) >>
                                            kColumnShift);
    }
}

// Adds a source row, weighted, to a target row's sums (the same sums FilterRows makes at once).
void AddRow(const std::uint8_t* __restrict in, std::uint32_t weight, std::uint32_t* __restrict sums,
            std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        sums[i] += weight * in[i];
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
    axis.weighted = first;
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

std::uint64_t AreaResampler::HeldBytes(PictureSize source, PictureSize target) {
    const auto rowBytes = static_cast<std::uint64_t>(source.width) * 3;
    // A target row spans at most ceil(s / d) + 1 source rows when shrinking, 2 when growing.
    const std::uint64_t s = static_cast<std::uint64_t>(std::max(source.height, 1));
    const std::uint64_t d = static_cast<std::uint64_t>(std::max(target.height, 1));
    const std::uint64_t spanned = s > d ? (s + d - 1) / d + 1 : 2;
    // The rows held, or one row and two rows of 4-byte sums; the vertically filtered row (two
    // bytes a channel); the finished row.
    const std::uint64_t rows = spanned <= kMostHeldRows ? spanned : 1 + 2 * 4;
    return rowBytes * (rows + 2) + static_cast<std::uint64_t>(target.width) * 3;
}

AreaResampler::AreaResampler(PictureSize source, PictureSize target, RowSink sink, RowOrder order)
    : source_(source),
      target_(target),
      sink_(std::move(sink)),
      identity_(source == target),
      bottomUp_(order == RowOrder::BottomUp) {
    const auto sourceRowBytes = static_cast<std::size_t>(source.width) * 3;
    if (identity_) {
        ringRows_ = 1;
    } else {
        horizontal_ = ComputeTaps(source.width, target.width);
        vertical_ = ComputeTaps(source.height, target.height);
        accumulate_ = vertical_.taps > kMostHeldRows;
        // A target row needs source rows first..last, all held at once, unless they are summed as
        // they come.
        ringRows_ = 1;
        for (std::size_t i = 0; i < vertical_.first.size() && !accumulate_; ++i) {
            ringRows_ = std::max(ringRows_, vertical_.last[i] - vertical_.first[i] + 1);
        }
        if (accumulate_) {
            sums_.assign(2 * sourceRowBytes, kColumnHalf);
        }
        column_.resize(sourceRowBytes);
        tapRows_.resize(static_cast<std::size_t>(vertical_.taps));
        out_.resize(static_cast<std::size_t>(target.width) * 3);
    }
    ring_.resize(sourceRowBytes * static_cast<std::size_t>(ringRows_));
}

// The index (top-down) of the source row pushed next. Each row has its own slot in the ring, by its
// index, whichever way the rows arrive.
std::int32_t AreaResampler::NextSourceRow() const {
    return bottomUp_ ? source_.height - 1 - pushed_ : pushed_;
}

std::uint8_t* AreaResampler::NextRow() {
    const auto slot = static_cast<std::size_t>(NextSourceRow() % ringRows_);
    return ring_.data() + slot * static_cast<std::size_t>(source_.width) * 3;
}

void AreaResampler::PushRow() {
    if (identity_) {
        sink_(NextSourceRow(), NextRow());
        ++pushed_;
        return;
    }
    if (accumulate_) {
        AddToSums(NextSourceRow());
    }
    ++pushed_;
    EmitReadyRows();
}

// A source row falls in at most two target rows when the height shrinks this much: the next one
// to be given and the one after it, each summed in its own half of sums_.
void AreaResampler::AddToSums(std::int32_t row) {
    const auto rowBytes = static_cast<std::size_t>(source_.width) * 3;
    const std::int32_t taps = vertical_.taps;
    for (std::int32_t step = 0; step < 2; ++step) {
        const std::int32_t y = bottomUp_ ? target_.height - 1 - emitted_ - step : emitted_ + step;
        if (y < 0 || y >= target_.height) {
            break;
        }
        const std::int32_t k = row - vertical_.first[y];
        if (k < 0 || k >= taps) {
            continue;
        }
        const std::uint16_t weight = vertical_.weights[static_cast<std::size_t>(y) * taps + k];
        if (weight != 0) {
            AddRow(ring_.data(), weight, sums_.data() + static_cast<std::size_t>(y % 2) * rowBytes,
                   rowBytes);
        }
    }
}

// A target row is ready once all the source rows it reads have arrived: top-down, when its last
// one has; bottom-up, when its first one has. Either way the same rows, weights and sums.
void AreaResampler::EmitReadyRows() {
    while (emitted_ < target_.height) {
        const std::int32_t y = bottomUp_ ? target_.height - 1 - emitted_ : emitted_;
        // Rows summed as they come need only the weighted ones; held rows are all read.
        const std::int32_t first = accumulate_ ? vertical_.weighted[y] : vertical_.first[y];
        const bool ready =
            bottomUp_ ? first >= source_.height - pushed_ : vertical_.last[y] <= pushed_ - 1;
        if (!ready) {
            return;
        }
        if (accumulate_) {
            TakeSums(y);
        } else {
            FilterVertically(y);
        }
        FilterHorizontally();
        sink_(y, out_.data());
        ++emitted_;
    }
}

void AreaResampler::FilterVertically(std::int32_t y) {
    const auto rowBytes = static_cast<std::size_t>(source_.width) * 3;
    const std::int32_t taps = vertical_.taps;
    // Padding taps have weight 0 and read a row inside the ring: no special case. Top-down, the
    // rows past the newest have not arrived; bottom-up, every row past the first has.
    std::vector<const std::uint8_t*>& rows = tapRows_;
    for (std::int32_t k = 0; k < taps; ++k) {
        const std::int32_t row =
            bottomUp_ ? vertical_.first[y] + k : std::min(vertical_.first[y] + k, pushed_ - 1);
        rows[k] = ring_.data() + static_cast<std::size_t>(row % ringRows_) * rowBytes;
    }
    const std::uint16_t* weights = vertical_.weights.data() + static_cast<std::size_t>(y) * taps;
    FilterRows(rows.data(), weights, taps, column_.data(), rowBytes);
}

void AreaResampler::TakeSums(std::int32_t y) {
    const auto rowBytes = static_cast<std::size_t>(source_.width) * 3;
    std::uint32_t* __restrict sums = sums_.data() + static_cast<std::size_t>(y % 2) * rowBytes;
    std::uint16_t* __restrict column = column_.data();
    for (std::size_t i = 0; i < rowBytes; ++i) {
        column[i] = static_cast<std::uint16_t>(sums[i] >> kColumnShift);
        sums[i] = kColumnHalf;
    }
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
