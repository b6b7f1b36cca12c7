#pragma once

#include <QObject>
#include <filesystem>

namespace lumora::bench {

// Before the QApplication: the given offscreen platform (with the bench's screens), unless
// QT_QPA_PLATFORM already chooses one.
void ChooseOffscreenPlatform(const char* platform);

// After the QApplication: the style the tests use, error boxes written to stderr (a box would
// wait for a click), and the screen's resolution read as start-up reads it.
void PrepareWindowsAsStartUp();

// A temporary prefix and start folder, with the working folder set to it as a launcher starts
// lumoset (its own files come from the build's bin folder); all put back and removed at the end.
class TemporaryInstallation {
public:
    TemporaryInstallation();
    ~TemporaryInstallation();
    TemporaryInstallation(const TemporaryInstallation&) = delete;
    TemporaryInstallation& operator=(const TemporaryInstallation&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Start() const { return root_ / "start"; }

private:
    std::filesystem::path savedDirectory_;
    std::filesystem::path root_;
};

// Counts the paint events a widget receives: the windows must really have been painted.
class PaintCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace lumora::bench
