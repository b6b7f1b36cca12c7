// Run once per scale factor (QT_SCALE_FACTOR, set by tests/configurator/CMakeLists.txt) on a
// 1280 x 1024 screen, offscreen and on Xvfb under openbox: Qt counts the screen in
// device-independent pixels, rounded, and the desktop in physical ones.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "configurator/StartUp.h"
#include "platform/DisplayResolution.h"
#include "rotation/Settings.h"
#include "tests/configurator/LumosetTest.h"
#include "tests/configurator/TestDisplay.h"

namespace lumora {
namespace {

class ScaleFactor : public test::LumosetTest {
protected:
    void SetUp() override {
        LUMORA_SKIP_WITHOUT_WANTED_DESKTOP();
        const char* factor = std::getenv("QT_SCALE_FACTOR");
        ASSERT_NE(factor, nullptr) << "run through CTest, which sets the scale factor";
        factor_ = factor;
        ASSERT_DOUBLE_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), std::stod(factor_));
    }
    std::string factor_;
};

// Scaled, 1280 x 1024 is not a whole number of device-independent pixels at most factors; the
// value must not pass through them.
TEST_F(ScaleFactor, ResolutionIsThePhysicalScreenSize) {
    SetDisplayValue("1,1");
    RefreshDisplayResolution();
    EXPECT_EQ(Reg().ReadString(RegistryRoot::LocalMachine, kDisplaySettingsKey, "Resolution"),
              "1280,1024");
    StartProgram();
    EXPECT_EQ(Model().Target().width, 1280);
    EXPECT_EQ(Model().Target().height, 1024);
}

// The main window (702 x 480 and its frame) at 190,118 of a screen of 1280 x 1024 physical pixels,
// 1280/f x 1024/f device-independent ones: kept there while it fits, moved the least way onto the
// screen once it does not, and to the screen's left or top edge once it is wider or higher than
// the screen. Each side of the frame is read against the screen's, whatever frame the platform
// draws.
TEST_F(ScaleFactor, MainWindowOpensOnItsScreen) {
    enum Anchor { Own, FarEdge, NearEdge };
    const std::map<std::string, std::pair<Anchor, Anchor>> expected = {
        {"1", {Own, Own}},              // 1280 x 1024
        {"1.25", {Own, Own}},           // 1024 x 819
        {"1.5", {FarEdge, Own}},        // 853 x 683
        {"1.75", {FarEdge, FarEdge}},   // 731 x 585
        {"2", {NearEdge, FarEdge}},     // 640 x 512: narrower than the window
        {"2.5", {NearEdge, NearEdge}},  // 512 x 410
        {"3", {NearEdge, NearEdge}},    // 427 x 341
    };
    ASSERT_TRUE(expected.contains(factor_)) << factor_;
    StartProgram();
    const QRect screen = Main().screen()->availableGeometry();
    const auto& [alongX, alongY] = expected.at(factor_);
    const auto lies = [](Anchor anchor, int start, int size, int own, int screenStart,
                         int screenSize) {
        switch (anchor) {
            case Own:
                return start == own;
            case FarEdge:
                return start + size == screenStart + screenSize;
            case NearEdge:
                return start == screenStart;
        }
        return false;
    };
    const auto placed = [&] {
        const QRect frame = Main().frameGeometry();
        return lies(alongX, frame.x(), frame.width(), 190, screen.x(), screen.width()) &&
               lies(alongY, frame.y(), frame.height(), 118, screen.y(), screen.height());
    };
    // A window manager frames the window a moment after it is shown.
    static_cast<void>(QTest::qWaitFor(placed, 2000));
    const QRect frame = Main().frameGeometry();
    EXPECT_TRUE(placed()) << "frame " << frame.x() << "," << frame.y() << " " << frame.width()
                          << "x" << frame.height() << " on " << screen.width() << "x"
                          << screen.height();
    EXPECT_TRUE(screen.contains(frame));
}

// However small the screen, the main window and the options dialog lie wholly on it, title bar
// included, and every control can be brought into sight and clicked: the window scrolls where the
// screen is smaller than its design.
TEST_F(ScaleFactor, EveryControlOfTheWindowsCanBeReached) {
    StartProgram();
    Click(Of<QToolButton>("optionsButton"));
    ASSERT_TRUE(Options().isVisible());
    const QRect screen = Main().screen()->availableGeometry();
    for (QWidget* window : {static_cast<QWidget*>(&Main()), static_cast<QWidget*>(&Options())}) {
        const auto framed = [&] {
            return window->frameGeometry() != window->geometry() || test::TestDisplayName().empty();
        };
        static_cast<void>(QTest::qWaitFor(framed, 2000));
        const auto onScreen = [&] { return screen.contains(window->frameGeometry()); };
        EXPECT_TRUE(QTest::qWaitFor(onScreen, 2000))
            << window->metaObject()->className() << " at " << window->frameGeometry().x() << ","
            << window->frameGeometry().y() << " " << window->frameGeometry().width() << "x"
            << window->frameGeometry().height() << " on " << screen.width() << "x"
            << screen.height();
        auto* scrolled = In<QScrollArea>(*window, "screenFit");
        for (QWidget* control : window->findChildren<QAbstractButton*>()) {
            if (!control->isVisibleTo(window)) {
                continue;
            }
            scrolled->ensureWidgetVisible(control, 0, 0);
            const QRect shown(control->mapTo(scrolled->viewport(), QPoint(0, 0)), control->size());
            EXPECT_TRUE(scrolled->viewport()->rect().contains(shown))
                << control->objectName().toStdString() << " out of sight in "
                << window->metaObject()->className() << " at " << shown.x() << "," << shown.y()
                << " " << shown.width() << "x" << shown.height() << " of "
                << scrolled->viewport()->width() << "x" << scrolled->viewport()->height()
                << " window " << window->width() << "x" << window->height() << " area "
                << scrolled->width() << "x" << scrolled->height() << " page "
                << scrolled->widget()->width() << "x" << scrolled->widget()->height();
        }
    }
    // The options dialog's «Принять» as the user clicks it, scrolled into sight.
    auto* accept = Opt<QToolButton>("acceptButton");
    In<QScrollArea>(Options(), "screenFit")->ensureWidgetVisible(accept, 0, 0);
    Click(accept);
    EXPECT_FALSE(Options().isVisible());
}

}  // namespace
}  // namespace lumora
