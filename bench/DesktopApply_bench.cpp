// The desktop side on plain X11 (an Xvfb of 1920 x 1080 started here): a 12-megapixel JPEG placed
// "B", from «Включить» to the root window changed, against the applier's own step for the same
// picture (the bound: 1.5 times); and the logon runner's own cost, its Run key naming only
// /bin/true (the bound: 50 ms), once showing a 1920 x 1080 picture on X11 and once with
// LUMORA_DESKTOP=none, which leaves the runner's own work alone.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

#include "common/TextLines.h"
#include "configurator/model/RotationActivation.h"
#include "imaging/ScreenComposition.h"
#include "platform/ChildProcess.h"
#include "platform/DesktopValues.h"
#include "platform/desktop/LogonSession.h"
#include "rotation/DesktopWallpaper.h"
#include "rotation/RotationStep.h"
#include "rotation/Settings.h"
#include "rotation/StateFile.h"
#include "tests/support/DesktopServices.h"
#include "tests/support/TestPictures.h"

namespace {

namespace fs = std::filesystem;

// One prefix, one picture and one X server for the whole run.
struct Setup {
    fs::path folder;
    fs::path picture;
    std::optional<lumora::test::VirtualDisplay> display =
        lumora::test::StartVirtualDisplay(1920, 1080);

    Setup() {
        folder = fs::temp_directory_path() / ("lumora-bench-desktop-" + std::to_string(getpid()));
        fs::create_directories(folder);
        setenv("LUMORA_PREFIX", (folder / "prefix").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        setenv("LUMORA_DESKTOP", "x11", 1);
        if (!display) {
            throw std::runtime_error("Xvfb is needed");
        }
        setenv("DISPLAY", display->name.c_str(), 1);
        picture = folder / "photo.jpg";
        lumora::test::WriteTestJpeg(picture, lumora::test::PatternBitmap(4000, 3000), 90);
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

void BM_ApplierStep12MpBest(benchmark::State& state) {
    Setup& setup = Shared();
    auto registry = lumora::OpenRegistry();
    const std::string windows = lumora::ReadWindowsDirectory(*registry);
    lumora::WriteStoredResolution(*registry, 1920, 1080);
    lumora::SaveTextLines(lumora::ScheduleFilePath(windows), {setup.picture.string() + "|B"});
    for (auto _ : state) {
        lumora::SaveTextLines(lumora::StateFilePath(windows), {"active=1"});
        lumora::RunRotationStep(*registry);
    }
}
BENCHMARK(BM_ApplierStep12MpBest)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EnableToRootChanged12MpBest(benchmark::State& state) {
    Setup& setup = Shared();
    auto registry = lumora::OpenRegistry();
    const std::string windows = lumora::ReadWindowsDirectory(*registry);
    const lumora::ActivationContext context{*registry, windows, LUMORA_BIN_DIR, {1920, 1080}};
    std::mt19937 random(1);
    for (auto _ : state) {
        lumora::EnableRotation({{setup.picture.string(), "B"}}, context, random);
        lumora::ApplyDesktopWallpaper(*registry);
        state.PauseTiming();
        lumora::DisableRotation(context);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EnableToRootChanged12MpBest)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LogonRunnerOwnCost(benchmark::State& state, const std::string& desktop) {
    Setup& setup = Shared();
    auto registry = lumora::OpenRegistry();
    const std::string windows = lumora::ReadWindowsDirectory(*registry);
    // The desktop values of a step: a 1920 x 1080 bitmap, centred.
    lumora::WriteStoredResolution(*registry, 1920, 1080);
    lumora::SaveTextLines(lumora::ScheduleFilePath(windows), {setup.picture.string() + "|B"});
    lumora::SaveTextLines(lumora::StateFilePath(windows), {"active=1"});
    lumora::RunRotationStep(*registry);
    // Without a state file the rotation reads as off to the runner: it does the logon and leaves,
    // which is what this measures.
    std::filesystem::remove(lumora::StateFilePath(windows));
    registry->WriteString(lumora::RegistryRoot::LocalMachine, lumora::kLogonRunKey, "Lumo4.exe",
                          "/bin/true");
    const std::string runner = std::string(LUMORA_BIN_DIR) + "/lumora-logon";
    for (auto _ : state) {
        const auto outcome =
            lumora::RunChildProcess({runner}, std::nullopt, {"LUMORA_DESKTOP=" + desktop});
        if (!outcome.Succeeded()) {
            state.SkipWithError(outcome.errors.c_str());
            break;
        }
    }
    registry->DeleteValue(lumora::RegistryRoot::LocalMachine, lumora::kLogonRunKey, "Lumo4.exe");
}
BENCHMARK_CAPTURE(BM_LogonRunnerOwnCost, x11, std::string("x11"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_LogonRunnerOwnCost, none, std::string("none"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Showing the desktop values of a 1920 x 1080 step on X11, in-process: the part of both figures
// above that is the bridge's.
void BM_ShowStepPicture(benchmark::State& state) {
    Shared();
    auto registry = lumora::OpenRegistry();
    for (auto _ : state) {
        lumora::ApplyDesktopWallpaper(*registry);
    }
}
BENCHMARK(BM_ShowStepPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ComposeStepPicture(benchmark::State& state) {
    Shared();
    auto registry = lumora::OpenRegistry();
    const auto values = lumora::ReadDesktopValues(*registry);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            lumora::ComposeScreen(values.wallpaper, values.placement, 1920, 1080));
    }
}
BENCHMARK(BM_ComposeStepPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

// /bin/true alone, to subtract from the runner's figure.
void BM_StartTrue(benchmark::State& state) {
    for (auto _ : state) {
        lumora::RunChildProcess({"/bin/true"});
    }
}
BENCHMARK(BM_StartTrue)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
