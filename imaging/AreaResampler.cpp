#include "imaging/AreaResampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lumora {

using resampling::kColumnHalf;
using resampling::kOne;

namespace {

// Up to this many source rows per target row are held and summed at once; a stronger reduction sums
// each row into the target rows it falls in as it arrives, and holds only those sums.
constexpr int kMostHeldRows = 3;

// Weights that sum to one, in fixed point summing exactly to kOne, appended to `fixed`: each is
// the step between rounded running totals, so no weight is off by a whole unit and a solid colour
// stays exact.
void AppendFixedWeights(const std::vector<double>& weights, std::vector<std::uint16_t>& fixed) {
    double total = 0;
    std::int64_t previous = 0;
    for (std::size_t k = 0; k < weights.size(); ++k) {
        total += weights[k];
        const std::int64_t rounded =
            k + 1 == weights.size() ? std::int64_t{kOne} : std::llround(total * kOne);
        fixed.push_back(static_cast<std::uint16_t>(rounded - previous));
        previous = rounded;
    }
}

}  // namespace

AreaResampler::AxisTaps AreaResampler::ComputeTaps(std::int32_t sourceLength,
                                                   std::int32_t targetLength) {
    const std::int64_t s = sourceLength;
    const std::int64_t d = targetLength;
    AxisTaps axis;
    axis.first.resize(static_cast<std::size_t>(d));
    axis.last.resize(static_cast<std::size_t>(d));
    // Each target pixel's weights one after another, pixel i's from starts[i] on.
    std::vector<std::uint16_t> fixed;
    std::vector<std::size_t> starts(static_cast<std::size_t>(d) + 1);
    std::vector<double> exact;
    for (std::int64_t i = 0; i < d; ++i) {
        starts[i] = fixed.size();
        exact.clear();
        if (d <= s) {
            // Target pixel i covers [i*s, (i+1)*s) and source pixel j covers [j*d, (j+1)*d), both
            // in units of 1/d source pixels: exact coverage, weights summing to one.
            const std::int64_t low = i * s;
            const std::int64_t high = (i + 1) * s;
            const std::int64_t j0 = low / d;
            const std::int64_t j1 = (high - 1) / d;
            axis.first[i] = static_cast<std::int32_t>(j0);
            axis.last[i] = static_cast<std::int32_t>(j1);
            for (std::int64_t j = j0; j <= j1; ++j) {
                const std::int64_t overlap = std::min(high, (j + 1) * d) - std::max(low, j * d);
                exact.push_back(static_cast<double>(overlap) / static_cast<double>(s));
            }
        } else {
            // Bilinear between the two source pixel centres around the target pixel's centre.
            double centre =
                (static_cast<double>(i) + 0.5) * static_cast<double>(s) / static_cast<double>(d) -
                0.5;
            centre = std::clamp(centre, 0.0, static_cast<double>(s - 1));
            const auto j0 = static_cast<std::int32_t>(std::floor(centre));
            const double fraction = centre - j0;
            axis.first[i] = j0;
            axis.last[i] = j0;
            if (fraction > 0 && j0 + 1 < s) {
                axis.last[i] = j0 + 1;
                exact = {1 - fraction, fraction};
            } else {
                exact = {1.0};
            }
        }
        AppendFixedWeights(exact, fixed);
        axis.taps = std::max(axis.taps, static_cast<std::int32_t>(fixed.size() - starts[i]));
    }
    starts[static_cast<std::size_t>(d)] = fixed.size();
    axis.weighted = axis.first;
    const auto taps = static_cast<std::size_t>(axis.taps);
    axis.weights.assign(static_cast<std::size_t>(d) * taps, 0);
    for (std::size_t i = 0; i < static_cast<std::size_t>(d); ++i) {
        const auto begin = axis.weights.begin() + static_cast<std::ptrdiff_t>(i * taps);
        std::copy(fixed.begin() + static_cast<std::ptrdiff_t>(starts[i]),
                  fixed.begin() + static_cast<std::ptrdiff_t>(starts[i + 1]), begin);
        // Padding taps must still read inside the source row.
        if (axis.first[i] + axis.taps > sourceLength) {
            const std::int32_t shift = axis.first[i] + axis.taps - sourceLength;
            axis.first[i] -= shift;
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
    // The horizontal weights in pairs for the vector loops: 16 bytes for each pair of at most
    // source / target + 2 taps of each target pixel.
    const auto targetWidth = static_cast<std::uint64_t>(std::max(target.width, 0));
    const std::uint64_t pairWeights =
        8 * static_cast<std::uint64_t>(source.width) + 24 * targetWidth;
    return rowBytes * (rows + 2) + targetWidth * 3 + pairWeights + 2 * resampling::kColumnPadding +
           resampling::kOutputPadding;
}

AreaResampler::AreaResampler(PictureSize source, PictureSize target, RowSink sink, RowOrder order,
                             resampling::Instructions instructions)
    : source_(source),
      target_(target),
      sink_(std::move(sink)),
      kernels_(&resampling::KernelsFor(instructions)),
      identity_(source == target),
      bottomUp_(order == RowOrder::BottomUp) {
    const auto sourceRowBytes = static_cast<std::size_t>(source.width) * 3;
    if (identity_) {
        ringRows_ = 1;
    } else {
        AxisTaps horizontal = ComputeTaps(source.width, target.width);
        horizontal_ = resampling::MakeColumnTaps(horizontal.taps, std::move(horizontal.first),
                                                 std::move(horizontal.weights));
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
        column_.resize(sourceRowBytes + resampling::kColumnPadding);
        tapRows_.resize(static_cast<std::size_t>(vertical_.taps));
        tapWeights_.resize(static_cast<std::size_t>(vertical_.taps));
        out_.resize(static_cast<std::size_t>(target.width) * 3 + resampling::kOutputPadding);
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
            kernels_->addRow(ring_.data(), weight,
                             sums_.data() + static_cast<std::size_t>(y % 2) * rowBytes, rowBytes);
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
        kernels_->filterColumns(column_.data(), horizontal_, out_.data());
        sink_(y, out_.data());
        ++emitted_;
    }
}

void AreaResampler::FilterVertically(std::int32_t y) {
    const auto rowBytes = static_cast<std::size_t>(source_.width) * 3;
    const std::int32_t taps = vertical_.taps;
    const std::uint16_t* weights = vertical_.weights.data() + static_cast<std::size_t>(y) * taps;
    // Taps of weight 0 (padding, or a row that ends where the target row starts) add nothing and
    // are left out: a target row over fewer source rows costs less. Top-down, the rows past the
    // newest have not arrived, and all of those weigh 0.
    int used = 0;
    for (std::int32_t k = 0; k < taps; ++k) {
        if (weights[k] == 0) {
            continue;
        }
        const std::int32_t row = vertical_.first[y] + k;
        tapRows_[used] = ring_.data() + static_cast<std::size_t>(row % ringRows_) * rowBytes;
        tapWeights_[used] = weights[k];
        ++used;
    }
    kernels_->filterRows(tapRows_.data(), tapWeights_.data(), used, column_.data(), rowBytes);
}

void AreaResampler::TakeSums(std::int32_t y) {
    const auto rowBytes = static_cast<std::size_t>(source_.width) * 3;
    kernels_->takeSums(sums_.data() + static_cast<std::size_t>(y % 2) * rowBytes, column_.data(),
                       rowBytes);
}

void AreaResampler::ResampleBitmap(const RasterBitmap& source, PictureSize target, RowSink sink) {
    AreaResampler resampler(source.Size(), target, std::move(sink));
    for (std::int32_t y = 0; y < source.Height(); ++y) {
        std::memcpy(resampler.NextRow(), source.Row(y), source.RowBytes());
        resampler.PushRow();
    }
}

}  // namespace lumora
