// Seeing pictures through lumoset's windows, as a user does, on the offscreen platform with a
// 1920 x 1080 screen and a 3840 x 2160 one beside it:
//   BM_PreviewClick/12 and /24  a click in the file list on a 12 or 24 MP JPEG until the thumbnail
//                               and the info line are painted;
//   BM_FullScreenView           a click on the thumbnail of the 24 MP JPEG (just previewed, so
//                               held at 1/8) until the full-screen window is painted, 1920 x 1080;
//   BM_TiledDemonstration       «Демонстрация» of a 1 x 1 picture placed "N" until painted,
//                               3840 x 2160.
// With --peak-memory [NAME] it instead previews the file NAME of the photo folder (default the
// 24 MP JPEG), opens its full-screen view and prints the process's peak resident memory.
// bench/preview.sh sets the times against djpeg, gdk-pixbuf-thumbnailer and GraphicsMagick on the
// same files.
//
// The photographs are $LUMORA_BENCH_PHOTOS/photo12.jpg and photo24.jpg (bench/preview.sh makes
// them). The program runs on a temporary LUMORA_PREFIX and start folder, removed at the end.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

#include "bench/WindowBenchSupport.h"
#include "configurator/FullScreenWindow.h"
#include "configurator/MainWindow.h"
#include "configurator/ProgramWindows.h"
#include "configurator/widgets/FileListBox.h"
#include "configurator/widgets/PictureBox.h"
#include "configurator/widgets/ReportListView.h"
#include "imaging/BmpWriter.h"

namespace {

namespace fs = std::filesystem;

fs::path Photos() {
    const char* dir = std::getenv("LUMORA_BENCH_PHOTOS");
    return dir ? fs::path(dir) : fs::temp_directory_path() / "lumora-bench-photos";
}

lumora::bench::TemporaryInstallation* installation = nullptr;

// The program's windows, the main window shown on the given screen, its file list on the photos.
class ShownProgram {
public:
    explicit ShownProgram(int screen = 0) {
        QScreen* on = QGuiApplication::screens().value(screen);
        if (on == nullptr) {
            throw std::runtime_error("no screen " + std::to_string(screen));
        }
        windows_.mainWindow().move(on->geometry().topLeft() + QPoint(190, 118));
        windows_.mainWindow().show();
        if (!QTest::qWaitForWindowExposed(&windows_.mainWindow())) {
            throw std::runtime_error("the main window is not shown");
        }
        windows_.mainWindow().windowHandle()->setScreen(on);
        Files().setDirectory(QString::fromStdString(Photos().string()));
        FullScreen().installEventFilter(&paints_);
        QCoreApplication::processEvents();
    }

    template <class Control>
    Control& Find(const char* name) {
        return *windows_.mainWindow().findChild<Control*>(name);
    }
    lumora::FileListBox& Files() { return Find<lumora::FileListBox>("fileList"); }
    lumora::FullScreenWindow& FullScreen() { return windows_.fullScreenWindow(); }
    lumora::MainWindow& Main() { return windows_.mainWindow(); }

    // A click on the file's row, and the panel painted.
    void Preview(const QString& name) {
        const auto found = Files().findItems(name, Qt::MatchExactly);
        if (found.size() != 1) {
            throw std::runtime_error("no file " + name.toStdString());
        }
        QTest::mouseClick(Files().viewport(), Qt::LeftButton, {},
                          Files().visualItemRect(found.front()).center());
        Find<lumora::PictureBox>("thumbnail").repaint();
        Find<QLabel>("infoLine").repaint();
    }
    QString Info() { return Find<QLabel>("infoLine").text(); }
    // Until the full-screen window has been painted once more: as soon as the window system has
    // shown it, without waiting for the next frame. False when that does not happen within 5 s.
    bool PaintFullScreen() {
        const int before = paints_.count;
        QElapsedTimer waited;
        waited.start();
        while (paints_.count == before) {
            if (waited.elapsed() > 5000) {
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (paints_.count == before && FullScreen().windowHandle()->isExposed()) {
                FullScreen().repaint();
            }
        }
        return true;
    }
    int FullScreenPaints() const { return paints_.count; }
    void CloseFullScreen() { QTest::mouseClick(&FullScreen(), Qt::LeftButton); }

private:
    lumora::ProgramWindows windows_{LUMORA_BIN_DIR};
    lumora::bench::PaintCounter paints_;
};

void BM_PreviewClick(benchmark::State& state) {
    const QString name = QString("photo%1.jpg").arg(state.range(0));
    ShownProgram program;
    for (auto _ : state) {
        program.Preview(name);
    }
    state.SetLabel(program.Info().toStdString());
}
BENCHMARK(BM_PreviewClick)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond)->UseRealTime();

// Times `show` and the full-screen window's paint, once per round, with `prepare` run untimed
// before each; the window is closed untimed after. Reports the paints per round and the window's
// size.
template <class Prepare, class Show>
void MeasureFullScreen(benchmark::State& state, ShownProgram& program, Prepare prepare, Show show) {
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        show();
        const bool painted = program.PaintFullScreen();
        state.PauseTiming();
        if (!painted) {
            state.SkipWithError("the full-screen window was not painted");
            break;
        }
        program.CloseFullScreen();
        state.ResumeTiming();
    }
    state.counters["paints"] =
        benchmark::Counter(program.FullScreenPaints(), benchmark::Counter::kAvgIterations);
    state.SetLabel(std::to_string(program.FullScreen().width()) + "x" +
                   std::to_string(program.FullScreen().height()));
}

void BM_FullScreenView(benchmark::State& state) {
    ShownProgram program;
    MeasureFullScreen(
        state, program,
        [&program] { program.Preview("photo24.jpg"); },  // back to the thumbnail's 1/8
        [&program] {
            QTest::mouseClick(&program.Find<lumora::PictureBox>("thumbnail"), Qt::LeftButton);
        });
}
BENCHMARK(BM_FullScreenView)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TiledDemonstration(benchmark::State& state) {
    const fs::path dot = installation->Start() / "dot.bmp";
    lumora::RasterBitmap pixel(1, 1);
    pixel.Fill(0, 0, 1, 1, 200, 100, 50);
    lumora::WriteBmp(dot, pixel);
    const fs::path list = installation->Start() / "dot.iml";
    std::ofstream(list) << dot.string() << "|N|1x1\r\n";

    ShownProgram program(1);
    program.Main().setListFileQuestions(nullptr, [&list](QWidget*, const QString&) {
        return QString::fromStdString(list.string());
    });
    QTest::mouseClick(&program.Find<QToolButton>("loadButton"), Qt::LeftButton);
    auto& rows = program.Find<lumora::ReportListView>("pictureList");
    rows.setCurrentIndex(rows.model()->index(0, 0));
    MeasureFullScreen(
        state, program, [] {},
        [&program] {
            QTest::mouseClick(&program.Find<QToolButton>("demonstrationButton"), Qt::LeftButton);
        });
}
BENCHMARK(BM_TiledDemonstration)->Unit(benchmark::kMillisecond)->UseRealTime();

// VmHWM of /proc/self/status, in kB.
long PeakResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

int PrintPeakMemory(const QString& name) {
    ShownProgram program;
    program.Preview(name);
    QTest::mouseClick(&program.Find<lumora::PictureBox>("thumbnail"), Qt::LeftButton);
    if (!program.PaintFullScreen()) {
        std::cerr << "the full-screen view was not painted\n";
        return 1;
    }
    std::cout << "peak resident memory after previewing " << name.toStdString() << " ("
              << program.Info().toStdString() << ") and its full-screen view on "
              << program.FullScreen().width() << "x" << program.FullScreen().height() << ": "
              << PeakResidentKilobytes() / 1024.0 << " MB\n";
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    lumora::bench::ChooseOffscreenPlatform(LUMORA_OFFSCREEN_PLATFORM);
    for (const char* photo : {"photo12.jpg", "photo24.jpg"}) {
        if (!fs::exists(Photos() / photo)) {
            std::cerr << "missing: " << (Photos() / photo) << " (bench/preview.sh makes it)\n";
            return 2;
        }
    }
    lumora::bench::TemporaryInstallation temporary;
    installation = &temporary;
    QApplication application(argc, argv);
    lumora::bench::PrepareWindowsAsStartUp();
    if (argc > 1 && std::string(argv[1]) == "--peak-memory") {
        return PrintPeakMemory(argc > 2 ? QString::fromLocal8Bit(argv[2]) : "photo24.jpg");
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
