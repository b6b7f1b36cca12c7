#include "imaging/BmpResampling.h"

#include "imaging/MemoryBudget.h"

namespace lumora {

void ResampleBmp(BmpSource& source, PictureSize target, const AreaResampler::RowSink& sink) {
    if (source.Size() == target) {
        // Scaling to its own size gives the rows as they are: straight from the reader.
        for (std::int32_t i = 0; i < target.height; ++i) {
            const std::int32_t y = source.NextRowY();
            sink(y, source.ReadRow());
        }
        return;
    }
    CheckPictureMemory(AreaResampler::HeldBytes(source.Size(), target), source.Path());
    AreaResampler resampler(
        source.Size(), target, sink,
        source.BottomUp() ? AreaResampler::RowOrder::BottomUp : AreaResampler::RowOrder::TopDown);
    for (std::int32_t i = 0; i < source.Size().height; ++i) {
        source.ReadRow(resampler.NextRow());
        resampler.PushRow();
    }
}

}  // namespace lumora
