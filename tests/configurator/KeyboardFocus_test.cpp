// The keyboard stays with the main window's lists after a bulk add, however short, as the user
// types it: run on an X desktop under openbox (tests/configurator/CMakeLists.txt), with clicks
// and keys sent through the X server, so that the keys go where the X server's focus is and not
// where the program believes it is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <string>

#include "configurator/ProgressDialog.h"
#include "configurator/widgets/FileListBox.h"
#include "configurator/widgets/ReportListView.h"
#include "tests/configurator/LumosetTest.h"
#include "tests/configurator/TestDisplay.h"
#include "tests/support/WindowManager.h"

namespace lumora {
namespace {

constexpr std::uint32_t kInsert = 0xff63;
constexpr std::uint32_t kDelete = 0xffff;
constexpr std::uint32_t kDown = 0xff54;
// How long a run's end may take to show on a busy machine: the dialog waits for the focus before
// it hides, and the window manager then hands the focus back.
constexpr int kPatience = 15000;

class KeyboardFocus : public test::LumosetTest {
protected:
    void SetUp() override {
        LUMORA_SKIP_WITHOUT_WANTED_DESKTOP();
        if (test::TestDisplayName().empty()) {
            GTEST_SKIP() << "keys through the X server need an X desktop";
        }
        for (int i = 0; i < 10; ++i) {
            Picture("p" + std::to_string(i) + ".bmp", 3, 3);
        }
        StartProgram();
        // The short runs the user meets: one turn of the event loop adds the file.
        Main().setAddingEventInterval(std::chrono::milliseconds(30));
        ActivateMain();
    }

    FileListBox& Files() { return *Of<FileListBox>("fileList"); }
    ReportListView& List() { return *Of<ReportListView>("pictureList"); }

    // The run has ended, its dialog is gone and the main window is back in front, as the user
    // sees it: a key pressed before the window manager hands the main window the focus again is
    // lost however the program behaves.
    bool RunOver() {
        return !Model().BulkAdding() && !Progress().isVisible() &&
               Files().window()->isActiveWindow();
    }
    void Press(std::vector<std::uint32_t> keys) { test::PressKeysOnScreen(Display(), keys); }
    // A click as the user's mouse makes it, at a point of a widget.
    void ClickAt(QWidget& widget, QPoint at, bool right = false) {
        const QPoint physical = widget.mapToGlobal(at) * widget.devicePixelRatioF();
        if (right) {
            test::RightClickOnScreen(Display(), physical.x(), physical.y());
        } else {
            test::ClickOnScreen(Display(), physical.x(), physical.y());
        }
    }
    void ClickFile(int row) {
        ClickAt(*Files().viewport(), Files().visualItemRect(Files().item(row)).center());
    }
    static const std::string& Display() { return test::TestDisplayName(); }
};

// Ins adds the selected file in a run too short to see; the arrow and Ins keys go on working in
// the file list, which keeps the focus.
TEST_F(KeyboardFocus, TheFileListKeepsTheKeysAfterEachShortAdd) {
    ClickFile(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &Files(); }));
    for (int i = 0; i < 10; ++i) {
        Press({kInsert});
        EXPECT_TRUE(QTest::qWaitFor([&] { return Rows() == i + 1 && RunOver(); }, kPatience))
            << "Ins number " << i + 1 << " added nothing";
        if (i < 9) {
            Press({kDown});
            EXPECT_TRUE(QTest::qWaitFor([&] { return Files().currentRow() == i + 1; }))
                << "the down arrow after Ins number " << i + 1 << " did not move";
        }
        if (HasFailure()) {
            break;
        }
    }
    EXPECT_EQ(Rows(), 10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &Files(); }));
}

// «Добавить выбранные» from the file list's context menu, then the added entry selected in the
// picture list and removed with Del, four times over.
TEST_F(KeyboardFocus, DelRemovesAnEntryAfterAnAddFromTheContextMenu) {
    auto* menu = Of<QMenu>("fileListMenu");
    auto* addSelected = Of<QAction>("addSelected");
    for (int i = 0; i < 4; ++i) {
        ClickFile(i);
        ClickAt(*Files().viewport(), Files().visualItemRect(Files().item(i)).center(), true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
        ClickAt(*menu, menu->actionGeometry(addSelected).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Rows() == 1 && RunOver(); }, kPatience))
            << "the menu's add number " << i + 1 << " added nothing";
        ClickAt(*List().viewport(), List().rowRect(0).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return List().firstSelectedRow() == 0; }));
        Press({kDelete});
        EXPECT_TRUE(QTest::qWaitFor([&] { return Rows() == 0; }))
            << "Del after the menu's add number " << i + 1 << " removed nothing";
        if (HasFailure()) {
            break;
        }
    }
}

}  // namespace
}  // namespace lumora
