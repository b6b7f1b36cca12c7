// The progress dialog of a bulk add in front of the main window, where the user can see the gauge
// and reach «Отменить!!!». Run offscreen and, by tests/configurator/CMakeLists.txt, under openbox,
// which decides for itself what is in front and has the focus; there the dialog is also looked at
// from the X server's side.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProgressBar>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "configurator/ProgressDialog.h"
#include "configurator/widgets/FileListBox.h"
#include "tests/configurator/LumosetTest.h"
#include "tests/configurator/TestDisplay.h"
#include "tests/support/WindowManager.h"

namespace lumora {
namespace {

using test::ManagedState;
using test::TestDisplayName;

class ProgressDialogTest : public test::LumosetTest {
protected:
    void SetUp() override {
        LUMORA_SKIP_WITHOUT_WANTED_DESKTOP();
        for (const char* name : {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"}) {
            Picture(name, 3, 3);
        }
        StartProgram();
        Main().setAddingEventInterval(std::chrono::milliseconds(0));
        focusChanges_ = QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged,
                                         [this](QWindow* window) { focused_.push_back(window); });
    }
    void TearDown() override { QObject::disconnect(focusChanges_); }

    // «Добавить все» (Ctrl+Ins) in the file list of the main window, brought back and given the
    // focus first, as the user would; `during` runs once the first file is added.
    void AddAllWith(std::function<void()> during) {
        Main().showNormal();
        ActivateMain();
        if (HasFatalFailure()) {
            return;
        }
        const auto connection = QObject::connect(In<QProgressBar>(Progress(), "gauge"),
                                                 &QProgressBar::valueChanged, [&during](int value) {
                                                     if (value == 1 && during) {
                                                         std::exchange(during, nullptr)();
                                                     }
                                                 });
        auto* files = Of<FileListBox>("fileList");
        files->refresh();
        files->setFocus();
        QTest::keyClick(files, Qt::Key_Insert, Qt::ControlModifier);
        WaitForBulkAdd();
        QObject::disconnect(connection);
        EXPECT_FALSE(during) << "the run ended before its first file";
    }

    // A click as the user's mouse makes it: through the X server under openbox, which focuses and
    // raises the window clicked; offscreen, where nothing does that, the window is activated as a
    // window manager would.
    void ClickAsAUser(QWidget& widget, QPoint at) {
        if (TestDisplayName().empty()) {
            QTest::mouseClick(&widget, Qt::LeftButton, {}, at);
            widget.window()->activateWindow();
        } else {
            const QPoint physical = widget.mapToGlobal(at) * widget.devicePixelRatioF();
            test::ClickOnScreen(TestDisplayName(), physical.x(), physical.y());
        }
    }

    static std::uint32_t XWindow(QWidget& window) {
        return static_cast<std::uint32_t>(window.windowHandle()->winId());
    }

    // Where the user can see and use it: shown, not minimised, with the focus, and under openbox
    // also so for the window manager, stacked above the main window.
    bool DialogInFront() {
        if (!Progress().isVisible() || Progress().isMinimized() ||
            QGuiApplication::focusWindow() != Progress().windowHandle()) {
            return false;
        }
        if (TestDisplayName().empty()) {
            return true;
        }
        const auto stacking = test::StackingOrder(TestDisplayName());
        const auto dialogAt = std::find(stacking.begin(), stacking.end(), XWindow(Progress()));
        const auto mainAt = std::find(stacking.begin(), stacking.end(), XWindow(Main()));
        return test::ActiveWindow(TestDisplayName()) == XWindow(Progress()) &&
               test::WindowManagedState(TestDisplayName(), XWindow(Progress())) ==
                   ManagedState::Normal &&
               dialogAt != stacking.end() && mainAt != stacking.end() && dialogAt > mainAt;
    }

    bool MainWasFocused() {
        return std::find(focused_.begin(), focused_.end(), Main().windowHandle()) != focused_.end();
    }

    std::vector<QWindow*> focused_;
    QMetaObject::Connection focusChanges_;
};

// At the top right of the main window, beside the drive box: its background, clear of the
// dialog and of every control.
const QPoint kMainBackground(696, 40);

TEST_F(ProgressDialogTest, AClickOnTheMainWindowDuringARunLeavesTheDialogInFrontWithTheFocus) {
    bool inFrontAtStart = false;
    bool mainClicked = false;
    bool inFrontAfterClick = false;
    AddAllWith([&] {
        inFrontAtStart = QTest::qWaitFor([&] { return DialogInFront(); }, 5000);
        focused_.clear();
        ClickAsAUser(Main(), kMainBackground);
        mainClicked = QTest::qWaitFor([&] { return MainWasFocused(); }, 5000);
        inFrontAfterClick = QTest::qWaitFor([&] { return DialogInFront(); }, 3000);
    });
    EXPECT_TRUE(inFrontAtStart);
    EXPECT_TRUE(mainClicked) << "the click did not reach the main window";
    EXPECT_TRUE(inFrontAfterClick);
    // Owned by the main window: the window manager keeps it above it and minimises it with it.
    EXPECT_EQ(Progress().windowHandle()->transientParent(), Main().windowHandle());
    if (!TestDisplayName().empty()) {
        EXPECT_EQ(test::WindowProperty(TestDisplayName(), XWindow(Progress()), "WM_TRANSIENT_FOR"),
                  std::vector<std::uint32_t>{XWindow(Main())});
    }
    EXPECT_EQ(Rows(), 5);
}

// Under openbox the main window goes down with the dialog, which is its transient.
TEST_F(ProgressDialogTest, ADialogMinimisedDuringARunComesBackNormalAtTheNext) {
    bool minimised = false;
    AddAllWith([&] {
        // As the user can only once it is there: a window manager may pass over a request for a
        // window it has yet to take charge of.
        ASSERT_TRUE(QTest::qWaitFor([&] { return DialogInFront(); }, 5000));
        Progress().showMinimized();
        minimised = QTest::qWaitFor(
            [&] {
                return Progress().isMinimized() &&
                       (TestDisplayName().empty() ||
                        test::WindowManagedState(TestDisplayName(), XWindow(Progress())) ==
                            ManagedState::Iconic);
            },
            5000);
    });
    ASSERT_TRUE(minimised);
    bool inFront = false;
    AddAllWith([&] { inFront = QTest::qWaitFor([&] { return DialogInFront(); }, 3000); });
    EXPECT_TRUE(inFront);
    EXPECT_EQ(Rows(), 10);
}

}  // namespace
}  // namespace lumora
