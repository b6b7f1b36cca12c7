// Picture preparation on photograph-sized JPEG files: "B" (composed for a 1920 x 1080 screen)
// from 24 and 12 megapixels, from a 12-megapixel bitmap and from a 16000 x 16000 run-length bitmap,
// and "C" (converted at full size) from 12 megapixels; "B" from 12 megapixels on a landscape and a
// portrait monitor. The pictures are
// made here, once, with photograph-like content: smooth shapes, edges and sensor-like noise.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "bench/PhotoLikeJpeg.h"
#include "imaging/BmpWriter.h"
#include "imaging/JpegDecoder.h"
#include "rotation/PicturePreparation.h"
#include "tests/support/TestPictures.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path path = fs::temp_directory_path() / ("lumora-bench-" + std::to_string(::getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

// Each size is made once and kept for all benchmarks.
const std::string& Photo(int width, int height) {
    static std::map<std::pair<int, int>, std::string> made;
    auto [it, isNew] = made.try_emplace({width, height});
    if (isNew) {
        it->second =
            (Folder() / ("photo" + std::to_string(width) + "x" + std::to_string(height) + ".jpg"))
                .string();
        lumora::bench::WritePhotoLikeJpeg(it->second, width, height);
    }
    return it->second;
}

void Prepare(benchmark::State& state, int width, int height, const char* letter,
             std::span<const lumora::PictureSize> monitors = {}) {
    const std::string& source = Photo(width, height);
    for (auto _ : state) {
        const lumora::PreparedPicture prepared =
            lumora::PreparePicture(source, lumora::Placement(letter),
                                   lumora::PictureSize{1920, 1080}, Folder(), {}, monitors);
        state.PauseTiming();
        fs::remove(prepared.bitmapPath);
        for (const std::string& other : prepared.monitorBitmaps) {
            fs::remove(other);
        }
        state.ResumeTiming();
    }
    state.counters["megapixels"] = width * static_cast<double>(height) / 1e6;
}

void BM_BestFromJpeg24MP(benchmark::State& state) {
    Prepare(state, 6000, 4000, "B");
}
void BM_BestFromJpeg12MP(benchmark::State& state) {
    Prepare(state, 4000, 3000, "B");
}
// A camera's 12 MP (3:2): decoded at half size, 2136 x 1424, then scaled to 1620 x 1080.
void BM_BestFromJpeg12MP3to2(benchmark::State& state) {
    Prepare(state, 4272, 2848, "B");
}
// The same on a landscape monitor beside a portrait one: one decode, two canvases (goal: at most
// 1.4 x the one-monitor figure above).
void BM_BestFromJpeg12MPOnTwoMonitors(benchmark::State& state) {
    const lumora::PictureSize monitors[] = {{1920, 1080}, {1080, 1920}};
    Prepare(state, 4000, 3000, "B", monitors);
}
void BM_CentreFromJpeg12MP(benchmark::State& state) {
    Prepare(state, 4000, 3000, "C");
}

// The full-size decode into memory alone, as a yardstick for the streamed conversion above.
void BM_DecodeJpeg12MP(benchmark::State& state) {
    const std::string& source = Photo(4000, 3000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(lumora::DecodeJpeg(source));
    }
}

// "B" from a bitmap: read a band at a time, each band area-averaged into the canvas as it comes.
void BM_BestFromBitmap12MP(benchmark::State& state) {
    static const std::string source = [] {
        const std::string path = (Folder() / "photo.bmp").string();
        lumora::WriteBmp(path, lumora::DecodeJpeg(Photo(4000, 3000)));
        return path;
    }();
    for (auto _ : state) {
        const lumora::PreparedPicture prepared = lumora::PreparePicture(
            source, lumora::Placement("B"), lumora::PictureSize{1920, 1080}, Folder());
        state.PauseTiming();
        fs::remove(prepared.bitmapPath);
        state.ResumeTiming();
    }
}

// "B" from a 16000 x 16000 run-length bitmap of half a megabyte, bottom-left quarter blue: every
// row decoded and summed, none held.
void BM_BestFromRleBitmap16000(benchmark::State& state) {
    static const std::string source = [] {
        const std::string path = (Folder() / "rle16000.bmp").string();
        lumora::test::WriteQuarterBlueRleBitmap(path, 16000);
        return path;
    }();
    for (auto _ : state) {
        const lumora::PreparedPicture prepared = lumora::PreparePicture(
            source, lumora::Placement("B"), lumora::PictureSize{1920, 1080}, Folder());
        state.PauseTiming();
        fs::remove(prepared.bitmapPath);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_BestFromJpeg24MP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BestFromJpeg12MP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BestFromJpeg12MP3to2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BestFromJpeg12MPOnTwoMonitors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CentreFromJpeg12MP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpeg12MP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BestFromBitmap12MP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BestFromRleBitmap16000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(Folder(), ignored);
    return 0;
}
