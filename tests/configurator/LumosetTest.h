#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>

#include "configurator/FullScreenWindow.h"
#include "configurator/MainWindow.h"
#include "configurator/OptionsDialog.h"
#include "configurator/ProgramWindows.h"
#include "configurator/model/LumosetModel.h"
#include "configurator/widgets/ErrorBox.h"
#include "platform/Registry.h"
#include "tests/support/TempPrefix.h"

namespace lumora::test {

// lumoset started in a temporary start directory, its own files (pics/fon.bmp and not.bmp) in a
// program folder of their own, on a temporary prefix, with its error boxes recorded instead of
// shown.
class LumosetTest : public TempPrefixTest {
public:
    LumosetTest();
    ~LumosetTest() override;

    // Creates the four windows (start-up runs) and shows the main window.
    void StartProgram();
    MainWindow& Main() { return windows_->mainWindow(); }
    OptionsDialog& Options() { return windows_->optionsDialog(); }
    ProgressDialog& Progress() { return windows_->progressDialog(); }
    FullScreenWindow& FullScreen() { return windows_->fullScreenWindow(); }
    LumosetModel& Model() { return windows_->model(); }

    // A window's control (or menu item) by its name; the test fails when there is none.
    template <class Control = QWidget>
    static Control* In(const QObject& window, const char* name) {
        auto* control = window.findChild<Control*>(name);
        if (control == nullptr) {
            ADD_FAILURE() << "no control " << name;
        }
        return control;
    }
    template <class Control = QWidget>
    Control* Of(const char* name) {
        return In<Control>(Main(), name);
    }
    template <class Control = QWidget>
    Control* Opt(const char* name) {
        return In<Control>(Options(), name);
    }

    const std::filesystem::path& Start() const { return start_; }
    // Where the program's own files are (pics/fon.bmp, not.bmp), as lumoset's bin folder; the
    // start directory holds none of them, as when a launcher starts it.
    std::filesystem::path ProgramDir() const { return Work() / "bin"; }
    // A folder of pictures, shown in the main window's file list by StartProgram.
    std::filesystem::path Pictures() const { return start_ / "pictures"; }
    Registry& Reg() { return *registry_; }
    // Sets the display value "Resolution", or removes it.
    void SetDisplayValue(const std::optional<std::string>& value);

    // A .bmp of the given size in Pictures(); returns its full path.
    std::string Picture(const std::string& name, std::int32_t width, std::int32_t height);
    // Double-clicks the file's row in the main window's file list (re-read first).
    void DoubleClickFile(const std::string& name);
    void Click(QWidget* widget);
    // How long a window manager may take to map or activate a window: on a loaded machine longer
    // than Qt's default five seconds. A window that never comes still fails.
    static constexpr int kWindowManagerPatienceMs = 20000;
    // Makes the main window the active one, as the user does before typing in it, and waits for
    // it: keys reach a control only in the active window. Not QTest::qWaitForWindowActive, which
    // counts the focus of a transient of the main window (the progress dialog, even hidden) as
    // the main window's own.
    void ActivateMain();
    // Lets the event loop run until the bulk add going on, if any, has ended: it adds its files in
    // turns of the loop.
    void WaitForBulkAdd();

    // Row i of the picture list: caption, letter, type text, size text.
    QStringList Row(int i);
    int Rows();
    // The paths of the model's entries, in list order.
    std::vector<std::string> Paths();

    QStringList errors_;

private:
    std::filesystem::path savedDirectory_;
    std::filesystem::path start_;
    std::unique_ptr<Registry> registry_;
    ErrorSink savedSink_;
    std::optional<ProgramWindows> windows_;
};

}  // namespace lumora::test
