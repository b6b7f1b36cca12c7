// Painting the root window of plain X11 with two monitors, a 1920 x 1080 landscape one and a
// 1080 x 1920 portrait one beside it (a 3000 x 1920 screen), each with the «Лучший вид» bitmap of
// its size, against painting one monitor: the 1920 x 1080 bitmap on a 1920 x 1080 screen, and
// the same screen of 3000 x 1920 painted whole as one monitor. One benchmark times all three in
// turn at every iteration, so that the ratios come from one run under one load; the goal is the
// two monitors at most 1.2 times one monitor's paint. The one monitor's show is also counted in
// processor time of the client and the X server together (one_cpu_ms; the goal is 20 ms), and so
// are the two monitors' (two_cpu_ms). Then the
// spanned picture the GNOME family gets for the two monitors, composed and written.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "imaging/BmpWriter.h"
#include "imaging/ScreenComposition.h"
#include "platform/ChildProcess.h"
#include "platform/desktop/SpannedImage.h"
#include "platform/desktop/X11RootBackground.h"
#include "tests/support/DesktopServices.h"
#include "tests/support/TestPictures.h"

namespace {

namespace fs = std::filesystem;

struct Setup {
    fs::path folder;
    fs::path landscape;
    fs::path portrait;
    std::optional<lumora::test::VirtualDisplay> oneMonitor =
        lumora::test::StartVirtualDisplay(1920, 1080);
    std::optional<lumora::test::VirtualDisplay> twoMonitors =
        lumora::test::StartVirtualDisplay(3000, 1920);
    std::vector<lumora::MonitorPicture> monitors;

    Setup() {
        if (!oneMonitor || !twoMonitors) {
            throw std::runtime_error("Xvfb is needed");
        }
        folder = fs::temp_directory_path() / ("lumora-bench-monitors-" + std::to_string(getpid()));
        fs::create_directories(folder);
        landscape = folder / "landscape.bmp";
        portrait = folder / "portrait.bmp";
        lumora::WriteBmp(landscape, lumora::test::PatternBitmap(1920, 1080));
        lumora::WriteBmp(portrait, lumora::test::PatternBitmap(1080, 1920));
        monitors = {{{"DP-1", 0, 0, 1920, 1080, true}, landscape},
                    {{"HDMI-1", 1920, 0, 1080, 1920, false}, portrait}};
    }
    ~Setup() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

Setup& Shared() {
    static Setup setup;
    return setup;
}

double Seconds(const auto& paint) {
    const auto start = std::chrono::steady_clock::now();
    paint();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Processor seconds this process has used so far.
double OwnProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Processor seconds (user and system, in the kernel's ticks) the process has used so far.
double ProcessorSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));  // from field 3, the state, on
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i >= 14) {
            ticks += std::stod(field);  // utime, stime
        }
    }
    return ticks / double(sysconf(_SC_CLK_TCK));
}

void BM_TwoMonitorsAgainstOne(benchmark::State& state) {
    Setup& setup = Shared();
    lumora::X11RootBackground root(lumora::PaintScreen);
    double one = 0;
    double wholeScreen = 0;
    double two = 0;
    double oneProcessor = 0;
    double twoProcessor = 0;
    const pid_t server = setup.oneMonitor->server.Id();
    const pid_t twoServer = setup.twoMonitors->server.Id();
    for (auto _ : state) {
        setenv("DISPLAY", setup.oneMonitor->name.c_str(), 1);
        const double before = OwnProcessorSeconds() + ProcessorSeconds(server);
        one += Seconds([&] { root.Show(setup.landscape, lumora::WallpaperPlacement::Centred); });
        oneProcessor += OwnProcessorSeconds() + ProcessorSeconds(server) - before;
        setenv("DISPLAY", setup.twoMonitors->name.c_str(), 1);
        wholeScreen +=
            Seconds([&] { root.Show(setup.landscape, lumora::WallpaperPlacement::Centred); });
        const double beforeTwo = OwnProcessorSeconds() + ProcessorSeconds(twoServer);
        two += Seconds([&] { root.ShowOnMonitors(setup.monitors); });
        twoProcessor += OwnProcessorSeconds() + ProcessorSeconds(twoServer) - beforeTwo;
    }
    const double rounds = double(state.iterations());
    state.counters["one_ms"] = one / rounds * 1000;
    // What the one monitor's show costs the client and the X server in processor time: about its
    // time on an idle machine, where neither waits for the other's processor.
    state.counters["one_cpu_ms"] = oneProcessor / rounds * 1000;
    state.counters["two_cpu_ms"] = twoProcessor / rounds * 1000;
    state.counters["whole_screen_ms"] = wholeScreen / rounds * 1000;
    state.counters["two_ms"] = two / rounds * 1000;
    state.counters["two_per_one"] = two / one;
    state.counters["two_per_whole_screen"] = two / wholeScreen;
}
BENCHMARK(BM_TwoMonitorsAgainstOne)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the GNOME family is handed for the same two monitors: one picture spanning both (3000 x
// 1920, black beside the portrait one), composed and written as a bitmap.
void BM_SpannedPicture(benchmark::State& state) {
    Setup& setup = Shared();
    const fs::path written = setup.folder / "spanned.bmp";
    for (auto _ : state) {
        const lumora::ScreenImage spanned =
            lumora::ComposeSpannedImage(setup.monitors, lumora::PaintScreen);
        lumora::WriteScreenBitmap(written, spanned);
    }
}
BENCHMARK(BM_SpannedPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
