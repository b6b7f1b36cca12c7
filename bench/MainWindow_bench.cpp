// The main window's list commands, rows and repaint included, on the offscreen platform with a
// 1024 x 768 screen; the windows are made as lumoset makes them, again for every round (outside
// the timing), in a temporary prefix and start folder removed at the end.
//
//   BM_AddAll          "Добавить все" on a folder of 1,000 JPEGs of 12 megapixels, sizes on, with
//                      the progress dialog shown and animating; bench/add_entries.sh sets it
//                      against a C program reading the same headers (bench/jpeg_headers.c).
//   BM_RemoveSelected  Shift+Del with 5,000 of 10,000 entries selected (every other one).
//   BM_LoadList        «Загрузить» of a 10,000-entry list file, to rows shown.
//   BM_SaveList        «Сохранить» of the same 10,000 entries.
//
// The JPEG folder is $LUMORA_BENCH_JPEGS (default ${TMPDIR:-/tmp}/lumora-bench-jpegs), as
// bench/make_jpegs.sh makes it; BM_AddAll is skipped without it. The "paints" counter is how
// often the picture list painted per round.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTest>
#include <QToolButton>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "bench/WindowBenchSupport.h"
#include "configurator/MainWindow.h"
#include "configurator/ProgramWindows.h"
#include "configurator/model/ListFile.h"
#include "configurator/widgets/FileListBox.h"
#include "configurator/widgets/ReportListView.h"

namespace {

namespace fs = std::filesystem;

constexpr int kListEntries = 10000;

fs::path FolderOfJpegs() {
    if (const char* dir = std::getenv("LUMORA_BENCH_JPEGS")) {
        return dir;
    }
    return fs::temp_directory_path() / "lumora-bench-jpegs";
}

lumora::bench::TemporaryInstallation* installation = nullptr;

// A list file of kListEntries pictures with Cyrillic folder names, written once.
fs::path BigListFile() {
    const fs::path file = installation->Root() / "big.iml";
    if (!fs::exists(file)) {
        lumora::PictureList list;
        for (int i = 0; i < kListEntries; ++i) {
            list.Append({"/home/user/Картинки/море/photo" + std::to_string(i) + ".jpg",
                         i % 2 ? "B" : "S", "JPG", "4000x3000"});
        }
        lumora::SaveListFile(file, list);
    }
    return file;
}

// The program's windows with the main window shown, so that its list paints; the list files'
// questions answer with the big list file.
class ShownProgram {
public:
    ShownProgram() {
        const QString file = QString::fromStdString(BigListFile().string());
        const auto answer = [file](QWidget*, const QString&) { return file; };
        windows_.mainWindow().setListFileQuestions(answer, answer);
        windows_.mainWindow().show();
        if (!QTest::qWaitForWindowExposed(&windows_.mainWindow())) {
            throw std::runtime_error("the main window is not shown");
        }
        QCoreApplication::processEvents();
        List().viewport()->installEventFilter(&paints);
    }

    template <class Control>
    Control& Find(const char* name) {
        return *windows_.mainWindow().findChild<Control*>(name);
    }
    lumora::ReportListView& List() { return Find<lumora::ReportListView>("pictureList"); }
    lumora::LumosetModel& Model() { return windows_.model(); }
    void Click(const char* button) {
        QTest::mouseClick(&Find<QToolButton>(button), Qt::LeftButton);
    }

    lumora::bench::PaintCounter paints;

private:
    lumora::ProgramWindows windows_{LUMORA_BIN_DIR};
};

// Runs `measured` once per round on a fresh program prepared by `prepare`, and reports the list's
// paints per round.
template <class Prepare, class Measured, class Check>
void MeasureRounds(benchmark::State& state, Prepare prepare, Measured measured, Check check) {
    std::unique_ptr<ShownProgram> program;
    std::int64_t paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        program.reset();
        program = std::make_unique<ShownProgram>();
        prepare(*program);
        QCoreApplication::processEvents();
        program->paints.count = 0;
        state.ResumeTiming();

        measured(*program);
        QCoreApplication::processEvents();

        state.PauseTiming();
        paints += program->paints.count;
        if (const char* fault = check(*program)) {
            state.SkipWithError(fault);
        }
        state.ResumeTiming();
    }
    program.reset();
    state.counters["paints"] =
        benchmark::Counter(static_cast<double>(paints), benchmark::Counter::kAvgIterations);
}

void BM_AddAll(benchmark::State& state) {
    if (!fs::exists(FolderOfJpegs())) {
        state.SkipWithError("no JPEG folder (make it with bench/make_jpegs.sh)");
        return;
    }
    int files = 0;
    MeasureRounds(
        state,
        [&files](ShownProgram& program) {
            auto& fileList = program.Find<lumora::FileListBox>("fileList");
            fileList.setDirectory(QString::fromStdString(FolderOfJpegs().string()));
            files = fileList.count();
        },
        [](ShownProgram& program) {
            program.Find<QAction>("addAll").trigger();
            // The run adds its files in turns of the event loop.
            while (program.Model().BulkAdding()) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
        },
        [&files](ShownProgram& program) -> const char* {
            if (program.List().rowCount() != files || files == 0) {
                return "the list does not hold every file";
            }
            return program.List().subItem(0, 2) == "0" ? "the sizes were not read" : nullptr;
        });
    state.SetItemsProcessed(state.iterations() * files);
    state.SetLabel(std::to_string(files) + " files");
}
BENCHMARK(BM_AddAll)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RemoveSelected(benchmark::State& state) {
    MeasureRounds(
        state,
        [](ShownProgram& program) {
            program.Click("loadButton");
            lumora::ReportListView& list = program.List();
            QItemSelection every;
            for (int row = 0; row < list.rowCount(); row += 2) {
                every.select(list.model()->index(row, 0), list.model()->index(row, 3));
            }
            list.selectionModel()->select(every, QItemSelectionModel::Select);
            list.setFocus();
        },
        [](ShownProgram& program) { program.Find<QAction>("removeSelected").trigger(); },
        [](ShownProgram& program) -> const char* {
            return program.List().rowCount() == kListEntries / 2 ? nullptr
                                                                 : "not half the rows are left";
        });
}
BENCHMARK(BM_RemoveSelected)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadList(benchmark::State& state) {
    MeasureRounds(
        state, [](ShownProgram&) {}, [](ShownProgram& program) { program.Click("loadButton"); },
        [](ShownProgram& program) -> const char* {
            return program.List().rowCount() == kListEntries ? nullptr : "the list is not loaded";
        });
}
BENCHMARK(BM_LoadList)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveList(benchmark::State& state) {
    MeasureRounds(
        state, [](ShownProgram& program) { program.Click("loadButton"); },
        [](ShownProgram& program) { program.Click("saveButton"); },
        [](ShownProgram& program) -> const char* {
            return program.List().rowCount() == kListEntries ? nullptr : "the list is not loaded";
        });
}
BENCHMARK(BM_SaveList)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char* argv[]) {
    lumora::bench::ChooseOffscreenPlatform(LUMORA_OFFSCREEN_PLATFORM);
    lumora::bench::TemporaryInstallation temporary;
    installation = &temporary;
    QApplication application(argc, argv);
    lumora::bench::PrepareWindowsAsStartUp();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
