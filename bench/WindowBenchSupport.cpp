#include "bench/WindowBenchSupport.h"

#include <QEvent>
#include <cstdlib>
#include <random>
#include <string>

namespace lumora::bench {

namespace fs = std::filesystem;

TemporaryInstallation::TemporaryInstallation() : savedDirectory_(fs::current_path()) {
    std::random_device seed;
    root_ = fs::temp_directory_path() / ("lumora-bench-" + std::to_string(seed()));
    fs::create_directories(Start() / "pics");
    fs::copy_file(fs::path(LUMORA_BIN_DIR) / "pics" / "fon.bmp", Start() / "pics" / "fon.bmp");
    fs::copy_file(fs::path(LUMORA_BIN_DIR) / "not.bmp", Start() / "not.bmp");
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
    return QObject::eventFilter(watched, event);
}

}  // namespace lumora::bench
