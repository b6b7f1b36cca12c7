/*
 * Builds each GUI test's world and the helpers the tests drive it with. The constructor creates a
 * bin folder holding copies of pics/fon.bmp and not.bmp and a pictures folder inside the start
 * directory, makes the start directory current, and routes error boxes into errors_. StartProgram
 * then creates the windows, which runs start-up, and points the file list at Pictures(). The
 * helpers click through QTest and read the picture list and the model back. The destructor closes
 * the windows before restoring the error sink and the working directory.
 */
#include "tests/configurator/LumosetTest.h"
#include "platform/DisplayResolution.h"

#include <QApplication>
#include <QTest>

#include "configurator/widgets/FileListBox.h"
#include "configurator/widgets/ReportListView.h"
#include "imaging/BmpWriter.h"
#include "rotation/Settings.h"
#include "tests/support/TestPictures.h"

namespace lumora::test {

namespace fs = std::filesystem;

// savedDirectory_ is read here, before the constructor body changes into start_, so the destructor
// can return to the test runner's directory.
LumosetTest::LumosetTest()
    : savedDirectory_(fs::current_path()), start_(Work() / "start"), registry_(OpenRegistry()) {
    fs::create_directories(ProgramDir() / "pics");
    // Pictures() lies inside start_, so this line also creates start_, which current_path below
    // needs to exist.
    fs::create_directories(Pictures());
    fs::copy_file(fs::path(LUMORA_BIN_DIR) / "pics" / "fon.bmp", ProgramDir() / "pics" / "fon.bmp");
    fs::copy_file(fs::path(LUMORA_BIN_DIR) / "not.bmp", ProgramDir() / "not.bmp");
    fs::current_path(start_);
    savedSink_ = SetErrorSink([this](QWidget*, const QString& text) { errors_.append(text); });
}

LumosetTest::~LumosetTest() {
    // The windows go first, while errors_ is still the sink, so any error raised as they close is
    // recorded rather than shown.
    windows_.reset();
    SetErrorSink(savedSink_);
    fs::current_path(savedDirectory_);
}

void LumosetTest::StartProgram() {
    // Start-up runs inside this construction, so its errors are already in errors_ when
    // StartProgram returns.
    windows_.emplace(ProgramDir());
    Of<FileListBox>("fileList")->setDirectory(QString::fromStdString(Pictures().string()));
    Main().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main(), kWindowManagerPatienceMs));
}

void LumosetTest::SetDisplayValue(const std::optional<std::string>& value) {
    if (value) {
        registry_->WriteString(RegistryRoot::LocalMachine, kDisplaySettingsKey, "Resolution",
                               *value);
    } else {
        registry_->DeleteValue(RegistryRoot::LocalMachine, kDisplaySettingsKey, "Resolution");
    }
}

std::string LumosetTest::Picture(const std::string& name, std::int32_t width, std::int32_t height) {
    const fs::path path = Pictures() / name;
    WriteBmp(path, SolidBitmap(width, height, 40, 80, 120));
    return path.string();
}

void LumosetTest::DoubleClickFile(const std::string& name) {
    FileListBox& files = *Of<FileListBox>("fileList");
    // Re-reading picks up files written after start. The name must match exactly one row. The row
    // is scrolled into view so its rectangle lies in the viewport, and a single click makes it
    // current before the double-click adds it.
    files.refresh();
    const auto found = files.findItems(QString::fromStdString(name), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name;
    files.scrollToItem(found.front());
    const QPoint at = files.visualItemRect(found.front()).center();
    QTest::mouseClick(files.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(files.viewport(), Qt::LeftButton, {}, at);
}

void LumosetTest::Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

void LumosetTest::ActivateMain() {
    Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &Main(); },
                                kWindowManagerPatienceMs));
}

void LumosetTest::WaitForBulkAdd() {
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Model().BulkAdding(); }));
}

QStringList LumosetTest::Row(int i) {
    const ReportListView& list = *Of<ReportListView>("pictureList");
    return {list.caption(i), list.subItem(i, 0), list.subItem(i, 1), list.subItem(i, 2)};
}

int LumosetTest::Rows() {
    return Of<ReportListView>("pictureList")->rowCount();
}

std::vector<std::string> LumosetTest::Paths() {
    std::vector<std::string> paths;
    for (const PictureEntry& entry : Model().Pictures().Entries()) {
        paths.push_back(entry.path);
    }
    return paths;
}

}  // namespace lumora::test
