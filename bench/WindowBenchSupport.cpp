/*
 * Sets up the process for window benchmarks. TemporaryInstallation changes LUMORA_PREFIX and the
 * working folder for its lifetime and restores both when destroyed. PaintCounter, installed as an
 * event filter, counts paint events.
 */
#include "bench/WindowBenchSupport.h"

#include <QApplication>
#include <QEvent>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

#include "configurator/StartUp.h"
#include "configurator/widgets/ErrorBox.h"

namespace lumora::bench {

namespace fs = std::filesystem;

void ChooseOffscreenPlatform(const char* platform) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", platform, 1);
    }
}

void PrepareWindowsAsStartUp() {
    QApplication::setStyle("Fusion");
    SetErrorSink([](QWidget*, const QString& text) { std::cerr << text.toStdString() << '\n'; });
    RunHandler(nullptr, [] { RefreshDisplayResolution(); });
}

TemporaryInstallation::TemporaryInstallation() : savedDirectory_(fs::current_path()) {
    std::random_device seed;
    // The random suffix keeps runs apart. The start subfolder is created before the working folder
    // moves into it.
    root_ = fs::temp_directory_path() / ("lumora-bench-" + std::to_string(seed()));
    fs::create_directories(Start());
    ::setenv("LUMORA_PREFIX", (root_ / "prefix").c_str(), 1);
    fs::current_path(Start());
}

TemporaryInstallation::~TemporaryInstallation() {
    fs::current_path(savedDirectory_);
    ::unsetenv("LUMORA_PREFIX");
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

bool PaintCounter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        ++count;
    }
    // The base filter returns false, so each paint still reaches the widget after being counted.
    return QObject::eventFilter(watched, event);
}

}  // namespace lumora::bench
