#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "imaging/AreaResamplerKernels.h"
#include "imaging/RasterBitmap.h"

namespace lumora {

// Scales a picture that arrives a row at a time, top-down or bottom-up, to another size, giving
// each finished row to a sink as soon as the source rows it needs have arrived: in the order the
// rows arrive, so a picture that arrives bottom-up is given bottom-up, with the same pixels. Along
// an axis that shrinks each target pixel is the average of the source area it covers (fractional
// coverage counts); along an axis that grows it is interpolated bilinearly. Holds only the few
// source rows one target row needs, never the picture; where a target row spans more than three
// source rows, not even those: each row is added to the sums of the (at most two) target rows it
// falls in as it arrives.
//
// The arithmetic is fixed-point: weights in 1/16384ths that sum exactly to one, the vertically
// filtered row kept with 8 fractional bits. A solid colour stays exact; otherwise a result may
// differ by one from exact arithmetic where it lies within a hair of a half. The inner loops use
// the widest vector instructions the processor has (AreaResamplerKernels.h), each set giving the
// same bytes.
class AreaResampler {
public:
    // Target row index (top-down) and its target.width * 3 bytes of blue, green, red.
    using RowSink = std::function<void(std::int32_t y, const std::uint8_t* bgr)>;

    enum class RowOrder { TopDown, BottomUp };

    AreaResampler(PictureSize source, PictureSize target, RowSink sink,
                  RowOrder order = RowOrder::TopDown,
                  resampling::Instructions instructions = resampling::BestInstructions());

    // At most the bytes a resampler between these sizes holds: a few source rows, more the more
    // the height shrinks. For checking before it is made.
    static std::uint64_t HeldBytes(PictureSize source, PictureSize target);

    // Where the next source row (source.width * 3 bytes) is to be written, then PushRow().
    std::uint8_t* NextRow();
    void PushRow();

    // Scales a whole bitmap.
    static void ResampleBitmap(const RasterBitmap& source, PictureSize target, RowSink sink);

private:
    // For each target pixel along one axis: the first source index and `taps` weights.
    struct AxisTaps {
        std::int32_t taps = 1;
        std::vector<std::int32_t> first;
        std::vector<std::uint16_t> weights;  // taps per target pixel, 0 where a pixel needs fewer
        std::vector<std::int32_t> last;
        std::vector<std::int32_t> weighted;  // the first source index of non-zero weight
    };
    static AxisTaps ComputeTaps(std::int32_t sourceLength, std::int32_t targetLength);

    std::int32_t NextSourceRow() const;
    void EmitReadyRows();
    void AddToSums(std::int32_t row);
    void TakeSums(std::int32_t y);
    void FilterVertically(std::int32_t y);

    PictureSize source_;
    PictureSize target_;
    RowSink sink_;
    const resampling::Kernels* kernels_;
    bool identity_;
    bool bottomUp_;
    bool accumulate_ = false;
    resampling::ColumnTaps horizontal_;
    AxisTaps vertical_;
    std::int32_t ringRows_;
    std::vector<std::uint8_t> ring_;    // the last ringRows_ source rows
    std::vector<std::uint32_t> sums_;   // two target rows' weighted sums, while accumulating
    std::vector<std::int16_t> column_;  // one source-width row, filtered vertically, 8.8 fixed
                                        // less 127.5, then kColumnPadding samples of 0
    std::vector<const std::uint8_t*>
        tapRows_;                            // the weighted source rows of the current target row
    std::vector<std::uint16_t> tapWeights_;  // and their weights
    std::vector<std::uint8_t> out_;          // the target row, then kOutputPadding bytes
    std::int32_t pushed_ = 0;
    std::int32_t emitted_ = 0;
};

}  // namespace lumora
