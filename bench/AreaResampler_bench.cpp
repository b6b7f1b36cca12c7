// The area resampler alone, with each instruction set the processor has: a camera's 12 MP 3:2
// photograph as libjpeg gives it at half size (2136 x 1424) to the 1620 x 1080 of «Лучший вид»
// on a 1920 x 1080 screen, and a strong reduction whose rows are summed as they come.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>

#include "imaging/AreaResampler.h"

namespace {

using lumora::AreaResampler;
using lumora::PictureSize;
using lumora::resampling::Instructions;

void Resample(benchmark::State& state, PictureSize source, PictureSize target) {
    const auto instructions = static_cast<Instructions>(state.range(0));
    const auto& supported = lumora::resampling::SupportedInstructions();
    if (std::find(supported.begin(), supported.end(), instructions) == supported.end()) {
        state.SkipWithError("this processor lacks the instruction set");
        return;
    }
    // Content does not change the work; noise keeps the compiler from guessing it.
    lumora::RasterBitmap picture(source.width, source.height);
    std::mt19937 random(7);
    for (std::int32_t y = 0; y < source.height; ++y) {
        for (std::size_t i = 0; i < picture.RowBytes(); ++i) {
            picture.Row(y)[i] = static_cast<std::uint8_t>(random());
        }
    }
    std::uint64_t checksum = 0;
    for (auto _ : state) {
        AreaResampler resampler(
            source, target, [&](std::int32_t, const std::uint8_t* bgr) { checksum += bgr[0]; },
            AreaResampler::RowOrder::TopDown, instructions);
        for (std::int32_t y = 0; y < source.height; ++y) {
            std::memcpy(resampler.NextRow(), picture.Row(y), picture.RowBytes());
            resampler.PushRow();
        }
    }
    benchmark::DoNotOptimize(checksum);
    state.counters["source Mpx/s"] = benchmark::Counter(
        static_cast<double>(source.width) * source.height / 1e6 * state.iterations(),
        benchmark::Counter::kIsRate);
}

void BM_Resample12MP3to2(benchmark::State& state) {
    Resample(state, {2136, 1424}, {1620, 1080});
}
void BM_ResampleSummingRows(benchmark::State& state) {
    Resample(state, {4000, 12000}, {1440, 1080});
}

void InstructionSets(benchmark::internal::Benchmark* b) {
    b->ArgName("instructions (0 plain, 1 SSE2, 2 AVX2)");
    for (const auto set : {Instructions::Scalar, Instructions::Sse2, Instructions::Avx2}) {
        b->Arg(static_cast<std::int64_t>(set));
    }
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Resample12MP3to2)->Apply(InstructionSets);
BENCHMARK(BM_ResampleSummingRows)->Apply(InstructionSets);

}  // namespace

BENCHMARK_MAIN();
