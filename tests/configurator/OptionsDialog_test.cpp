/*
 * Tests drive the options dialog through the fixture's helpers: StartProgram comes first, Click
 * presses a widget, Of finds a main-window child and Opt finds a dialog child. The dialog keeps
 * its choices to itself until accept. Accept then writes the placement target, change interval,
 * per-monitor and lock-screen settings to the model together. A refused accept puts its message in
 * errors_ and leaves the dialog open. Cancel hides the dialog and leaves the model untouched.
 */
#include "configurator/OptionsDialog.h"
#include "platform/DisplayResolution.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "rotation/Settings.h"
#include "tests/configurator/LumosetTest.h"

namespace lumora {
namespace {

using test::LumosetTest;

// A fresh program shows a hidden dialog set to best fit, with the resolution box enabled but
// nothing selected among its 12 entries. The size tick is set but disabled, and the interval box
// is disabled until the every-N-minutes choice is made.
TEST_F(LumosetTest, OptionsDialogStartsAsDesigned) {
    StartProgram();
    OptionsDialog& o = Options();
    EXPECT_FALSE(o.isVisible());
    EXPECT_EQ(o.windowTitle(), "Опции");
    EXPECT_TRUE(Opt<QRadioButton>("bestFit")->isChecked());
    EXPECT_TRUE(Opt<QCheckBox>("showSize")->isChecked());
    EXPECT_FALSE(Opt<QCheckBox>("showSize")->isEnabled());
    EXPECT_TRUE(Opt<QComboBox>("resolutionBox")->isEnabled());
    EXPECT_EQ(Opt<QComboBox>("resolutionBox")->currentIndex(), -1);
    EXPECT_EQ(Opt<QComboBox>("resolutionBox")->currentText(), "");
    EXPECT_EQ(Opt<QComboBox>("resolutionBox")->count(), 12);
    EXPECT_EQ(o.rule(), PlacementRule::Best);
    EXPECT_TRUE(Opt<QRadioButton>("changeAtLogon")->isChecked());
    EXPECT_FALSE(Opt<QComboBox>("intervalBox")->isEnabled());
    EXPECT_EQ(Opt<QComboBox>("intervalBox")->currentText(), "15");
    EXPECT_TRUE(Opt<QRadioButton>("onePicture")->isChecked());
    EXPECT_EQ(Opt<QRadioButton>("picturePerMonitor")->text(), "Своя картинка на каждом мониторе");
    EXPECT_FALSE(Opt<QCheckBox>("lockScreen")->isChecked());
    EXPECT_EQ(Opt<QCheckBox>("lockScreen")->text(), "И на экране блокировки");
}

// The monitors' and the lock screen's choices are the model's on accept only, and the dialog
// shows them again.
TEST_F(LumosetTest, APicturePerMonitorAndTheLockScreenAreTakenOnAccept) {
    // Cancel comes before accept so the test shows that clicks alone write nothing to the model,
    // and that reopening shows the model's values rather than the last clicks.
    StartProgram();
    Click(Of<QToolButton>("optionsButton"));
    Click(Opt<QRadioButton>("picturePerMonitor"));
    Click(Opt<QCheckBox>("lockScreen"));
    Click(Opt<QToolButton>("cancelButton"));
    EXPECT_FALSE(Model().PerMonitor());
    EXPECT_FALSE(Model().LockScreen());
    Click(Of<QToolButton>("optionsButton"));
    EXPECT_TRUE(Opt<QRadioButton>("onePicture")->isChecked());
    EXPECT_FALSE(Opt<QCheckBox>("lockScreen")->isChecked());
    Click(Opt<QRadioButton>("picturePerMonitor"));
    Click(Opt<QCheckBox>("lockScreen"));
    Click(Opt<QToolButton>("acceptButton"));
    EXPECT_TRUE(Model().PerMonitor());
    EXPECT_TRUE(Model().LockScreen());
    Click(Of<QToolButton>("optionsButton"));
    EXPECT_TRUE(Opt<QRadioButton>("picturePerMonitor")->isChecked());
    EXPECT_TRUE(Opt<QCheckBox>("lockScreen")->isChecked());
}

// «каждые N минут»: a count offered or typed is the model's on accept; one that cannot be taken
// is named, and nothing is accepted; the dialog shows again what was accepted.
TEST_F(LumosetTest, TheChangeIntervalIsTypedOrChosenAndTakenOnAccept) {
    StartProgram();
    Click(Of<QToolButton>("optionsButton"));
    QComboBox* minutes = Opt<QComboBox>("intervalBox");
    Click(Opt<QRadioButton>("changeEveryMinutes"));
    EXPECT_TRUE(minutes->isEnabled());
    // findText picks the offered "60" entry, so this count comes through the list rather than
    // through the edit text.
    minutes->setCurrentIndex(minutes->findText("60"));
    Click(Opt<QToolButton>("acceptButton"));
    EXPECT_EQ(Model().IntervalMinutes(), 60);

    Click(Of<QToolButton>("optionsButton"));
    EXPECT_TRUE(Opt<QRadioButton>("changeEveryMinutes")->isChecked());
    EXPECT_EQ(minutes->currentText(), "60");
    // The placement changes together with the bad count, so the checks below can show that the
    // whole accept is refused, not only the interval.
    Opt<QRadioButton>("alwaysTile")->setChecked(true);
    minutes->setEditText("1441");
    Click(Opt<QToolButton>("acceptButton"));
    ASSERT_EQ(errors_.size(), 1);
    // The error message quotes the typed text 1441.
    EXPECT_TRUE(errors_[0].contains("1441")) << errors_[0].toStdString();
    EXPECT_TRUE(Options().isVisible());
    EXPECT_EQ(Model().IntervalMinutes(), 60);
    EXPECT_EQ(Model().Target().width, 1024);  // the placement's accept did not happen either

    // Surrounding spaces are tolerated, so " 7 " is taken as 7.
    minutes->setEditText(" 7 ");
    Click(Opt<QToolButton>("acceptButton"));
    EXPECT_EQ(Model().IntervalMinutes(), 7);
    Click(Of<QToolButton>("optionsButton"));
    // Choosing at-logon disables the box. Because this is cancelled, the model keeps 7 and
    // reopening shows every-N-minutes again.
    Click(Opt<QRadioButton>("changeAtLogon"));
    EXPECT_FALSE(minutes->isEnabled());
    Click(Opt<QToolButton>("cancelButton"));
    EXPECT_EQ(Model().IntervalMinutes(), 7);
    Click(Of<QToolButton>("optionsButton"));
    EXPECT_TRUE(Opt<QRadioButton>("changeEveryMinutes")->isChecked());  // cancelled
    Click(Opt<QRadioButton>("changeAtLogon"));
    Click(Opt<QToolButton>("acceptButton"));
    // An accepted at-logon choice is stored as an interval of 0.
    EXPECT_EQ(Model().IntervalMinutes(), 0);
}

// A second click must not build another dialog. The count scans every top-level widget with
// qobject_cast, and the main window stays enabled because the dialog is not modal.
TEST_F(LumosetTest, OptionsTwiceShowsOneDialogInFront) {
    StartProgram();
    Click(Of<QToolButton>("optionsButton"));
    Click(Of<QToolButton>("optionsButton"));
    EXPECT_TRUE(Options().isVisible());
    int dialogs = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        dialogs += qobject_cast<OptionsDialog*>(window) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(Main().isEnabled());  // not modal
}

TEST_F(LumosetTest, OptionsBringsAMinimisedDialogBackToTheFront) {
    StartProgram();
    Click(Of<QToolButton>("optionsButton"));
    // Clicking options again must restore a minimised dialog and activate it. qWaitForWindowActive
    // waits until the window system reports the dialog as active.
    Options().showMinimized();
    ASSERT_TRUE(Options().isMinimized());
    Click(Of<QToolButton>("optionsButton"));
    EXPECT_FALSE(Options().isMinimized());
    EXPECT_TRUE(Options().isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Options()));
}

// The three fixed placements disable the resolution box and enable the size tick; by-resolution
// and best fit do the reverse.
TEST_F(LumosetTest, FixedAndResolutionChoicesSwitchTheirControls) {
    StartProgram();
    Click(Of<QToolButton>("optionsButton"));
    for (QRadioButton* fixed : {Opt<QRadioButton>("alwaysCenter"), Opt<QRadioButton>("alwaysTile"),
                                Opt<QRadioButton>("alwaysStretch")}) {
        Click(fixed);
        EXPECT_FALSE(Opt<QComboBox>("resolutionBox")->isEnabled());
        EXPECT_TRUE(Opt<QCheckBox>("showSize")->isEnabled());
    }
    // The tick starts set, so this click clears it. It stays cleared once the by-resolution
    // choices disable it.
    Click(Opt<QCheckBox>("showSize"));
    for (QRadioButton* byResolution :
         {Opt<QRadioButton>("byResolution"), Opt<QRadioButton>("bestFit")}) {
        Click(byResolution);
        EXPECT_TRUE(Opt<QComboBox>("resolutionBox")->isEnabled());
        EXPECT_FALSE(Opt<QCheckBox>("showSize")->isEnabled());
        EXPECT_FALSE(Opt<QCheckBox>("showSize")->isChecked());  // disabling keeps the tick
    }
}

// SetDisplayValue stores "800,600" after the program has started. Accepting without touching
// anything reads that value again instead of keeping the starting 1024 width, and closes with no
// error.
TEST_F(LumosetTest, AcceptUntouchedReadsTheDisplayValueAgain) {
    StartProgram();
    SetDisplayValue("800,600");
    Click(Of<QToolButton>("optionsButton"));
    Click(Opt<QToolButton>("acceptButton"));
    EXPECT_TRUE(errors_.isEmpty());
    EXPECT_EQ(Model().Target().width, 800);
    EXPECT_EQ(Model().Target().height, 600);
    EXPECT_FALSE(Options().isVisible());
}

// Under a fixed placement the width becomes 0, while the height still comes from resolution entry
// 2 (768).
TEST_F(LumosetTest, AcceptFixedPlacementClearsOnlyTheWidth) {
    StartProgram();
    Click(Of<QToolButton>("optionsButton"));
    Click(Opt<QRadioButton>("alwaysStretch"));
    Opt<QComboBox>("resolutionBox")->setCurrentIndex(2);
    Click(Opt<QToolButton>("acceptButton"));
    EXPECT_EQ(Model().Target().width, 0);
    EXPECT_EQ(Model().Target().height, 768);
}

// Standard resets only the dialog: best fit is chosen and the box shows "1152x864". The model
// keeps 1024 until accept takes 1152x864.
TEST_F(LumosetTest, StandardChoosesBestAndStaysOpen) {
    StartProgram();
    Click(Of<QToolButton>("optionsButton"));
    OptionsDialog& o = Options();
    Click(Opt<QRadioButton>("alwaysTile"));
    Opt<QComboBox>("resolutionBox")->setCurrentIndex(4);
    Click(Opt<QToolButton>("standardButton"));
    EXPECT_TRUE(Opt<QRadioButton>("bestFit")->isChecked());
    EXPECT_TRUE(Opt<QComboBox>("resolutionBox")->isEnabled());
    EXPECT_FALSE(Opt<QCheckBox>("showSize")->isEnabled());
    EXPECT_EQ(Opt<QComboBox>("resolutionBox")->currentText(), "1152x864");
    EXPECT_TRUE(o.isVisible());
    EXPECT_EQ(Model().Target().width, 1024);
    Click(Opt<QToolButton>("acceptButton"));
    EXPECT_EQ(Model().Target().width, 1152);
    EXPECT_EQ(Model().Target().height, 864);
}

// Cancel skips the model, so the width stays 1024, but the dialog's own rule() still reports the
// centred choice.
TEST_F(LumosetTest, CancelHidesAndKeepsTheTarget) {
    StartProgram();
    Click(Of<QToolButton>("optionsButton"));
    Click(Opt<QRadioButton>("alwaysCenter"));
    Click(Opt<QToolButton>("cancelButton"));
    EXPECT_FALSE(Options().isVisible());
    EXPECT_EQ(Model().Target().width, 1024);
    EXPECT_EQ(Options().rule(), PlacementRule::AlwaysCenter);
}

// With the display settings key deleted, the entry at index 0 cannot be resolved. Accept reports
// one error naming "Resolution", stays open and keeps 1024x768.
TEST_F(LumosetTest, CurrentWithoutDisplayKeyShowsErrorAndStaysOpen) {
    StartProgram();
    Reg().DeleteKey(RegistryRoot::LocalMachine, kDisplaySettingsKey);
    Click(Of<QToolButton>("optionsButton"));
    Opt<QComboBox>("resolutionBox")->setCurrentIndex(0);
    Click(Opt<QToolButton>("acceptButton"));
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].contains("Resolution")) << errors_[0].toStdString();
    EXPECT_TRUE(Options().isVisible());
    EXPECT_EQ(Model().Target().width, 1024);
    EXPECT_EQ(Model().Target().height, 768);
}

}  // namespace
}  // namespace lumora
