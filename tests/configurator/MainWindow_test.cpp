/*
 * Tests the main window through LumosetTest in three groups. Start-up is run with and without a
 * usable display value and background, along with the application's title, launcher id and icon,
 * the layout, menus, shortcuts, Tab order and the lime-on-black colours. Adding entries sets
 * options in the options dialog first and checks each entry's letter and size text, through
 * double-clicks or addPictureEntry. Switching the rotation on and off checks the schedule and
 * state files in the model's windows directory and the registry values each leaves.
 */
#include "configurator/MainWindow.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTranslator>
#include <algorithm>
#include <set>

#include "common/TextLines.h"
#include "configurator/ProgramIcon.h"
#include "configurator/StartUp.h"
#include "configurator/widgets/FileListBox.h"
#include "configurator/widgets/PictureBox.h"
#include "configurator/widgets/ReportListView.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "rotation/Settings.h"
#include "tests/configurator/LumosetTest.h"
#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using test::LumosetTest;
constexpr auto kMachine = RegistryRoot::LocalMachine;

// ---- Start-up -------------------------------------------------------------------------------

struct StartUpCase {
    // The case name, used for gtest's listing through PrintTo and the name generator below.
    const char* name;
    // Empty removes the "Resolution" value instead of writing it.
    std::optional<std::string> displayValue;
    bool withBackground;
    int errors;
    TargetResolution target;
    // Whether the thumbnail holds a picture after start-up.
    bool backgroundShown;
    // Whether the model ended up with a windows directory.
    bool windowsDirectoryRead;
};
// Without it the case would be shown, and listed by ctest, as raw bytes.
void PrintTo(const StartUpCase& c, std::ostream* out) {
    *out << c.name;
}

class StartUp : public LumosetTest, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(StartUp, EndsAtTheFailingStepAndTheWindowOpens) {
    const StartUpCase& c = GetParam();
    // Both the display value and the background must be in place before StartProgram, since
    // start-up reads them there.
    SetDisplayValue(c.displayValue);
    if (!c.withBackground) {
        fs::remove(ProgramDir() / "pics" / "fon.bmp");
    }
    StartProgram();

    EXPECT_EQ(errors_.size(), c.errors) << errors_.join("\n").toStdString();
    EXPECT_EQ(Model().Target().width, c.target.width);
    EXPECT_EQ(Model().Target().height, c.target.height);
    EXPECT_EQ(Of<PictureBox>("thumbnail")->picture().isNull(), !c.backgroundShown);
    EXPECT_EQ(Model().WindowsDirectory().empty(), !c.windowsDirectoryRead);
    EXPECT_EQ(Model().StartDirectory(), Start());
    // No state file: only "Включить"; a failed start leaves both as designed.
    EXPECT_TRUE(Of<QToolButton>("enableButton")->isEnabled());
    EXPECT_EQ(Of<QToolButton>("disableButton")->isEnabled(), c.errors > 0);
    EXPECT_TRUE(Main().isVisible());
    EXPECT_EQ(Main().windowTitle(), LUMORA_APPLICATION_TITLE " :: Без названия.iml");
    EXPECT_EQ(QApplication::applicationName(), LUMORA_APPLICATION_TITLE);
}

// The cases show start-up stopping at its first failure. "1024" gives a 0 x 0 target and "1024,"
// gives 1024 x 0, each with one error and no background or windows directory. A valid value
// without fon.bmp keeps the 1024 x 768 target but still stops before the windows directory.
INSTANTIATE_TEST_SUITE_P(
    DisplayValueAndBackground, StartUp,
    ::testing::Values(
        StartUpCase{"Resolution1024x768", "1024,768", true, 0, {1024, 768}, true, true},
        StartUpCase{"Resolution800x600", "800,600", true, 0, {800, 600}, true, true},
        StartUpCase{"DisplayValueMissing", std::nullopt, true, 1, {0, 0}, false, false},
        StartUpCase{"NoComma", "1024", true, 1, {0, 0}, false, false},
        StartUpCase{"NoHeight", "1024,", true, 1, {1024, 0}, false, false},
        StartUpCase{"BackgroundMissing", "1024,768", false, 1, {1024, 768}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LumosetTest, StartUpErrorsNameWhatWasWrong) {
    // The display value lacks its comma, so start-up fails; the test requires that the error text
    // quotes the bad value.
    SetDisplayValue("1024");
    StartProgram();
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].contains("1024")) << errors_[0].toStdString();
}

// The application's title is set before anything can fail, so no error box is titled otherwise.
TEST_F(LumosetTest, FirstErrorBoxCarriesTheApplicationsTitle) {
    // The name is set to something else first, so the check below proves StartApplication set the
    // title before its first error.
    QCoreApplication::setApplicationName("lumoset");
    test::WriteBytes(Work() / "a-file", "x");
    ::setenv("LUMORA_PREFIX", (Work() / "a-file" / "prefix").c_str(), 1);  // cannot be made
    QStringList titles;
    // The sink captures the application name at the moment each error box would be shown.
    const ErrorSink saved = SetErrorSink([&titles](QWidget*, const QString&) {
        titles.append(QCoreApplication::applicationName());
    });
    QTranslator translator;
    StartApplication(*qobject_cast<QApplication*>(QCoreApplication::instance()), translator);
    SetErrorSink(saved);
    ::setenv("LUMORA_PREFIX", Prefix().c_str(), 1);
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(titles[0], LUMORA_APPLICATION_TITLE);
}

// Docks and task switchers match the windows to the launcher by its id and show the icon, drawn
// at every size a window manager picks from, the smallest still showing its colours.
TEST_F(LumosetTest, StartUpNamesTheLauncherAndGivesTheWindowsTheIcon) {
    QTranslator translator;
    StartApplication(*qobject_cast<QApplication*>(QCoreApplication::instance()), translator);
    EXPECT_EQ(QGuiApplication::desktopFileName(), "com.brenvik.lumora");
    const QList<QSize> sizes = QGuiApplication::windowIcon().availableSizes();
    for (const int size : {16, 22, 24, 32, 48, 64, 128}) {
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    }
    // At 16 x 16 there are 256 pixels. At least 20 must be opaque and strongly blue and at least
    // 10 opaque and strongly red, so both colours survive the smallest size.
    const QImage smallest = DrawProgramIcon(16);
    int sky = 0;
    int arrow = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QColor c = smallest.pixelColor(x, y);
            sky += c.alpha() == 255 && c.blue() > 200 && c.red() < 160 ? 1 : 0;
            arrow += c.alpha() == 255 && c.red() > 200 && c.green() < 120 ? 1 : 0;
        }
    }
    EXPECT_GE(sky, 20);
    EXPECT_GE(arrow, 10);
}

TEST_F(LumosetTest, DriveBoxOpenListIsLimeOnBlack) {
    StartProgram();
    auto* box = Of<QComboBox>("driveBox");
    box->showPopup();
    // The open list is a separate popup window, grabbed once it is exposed.
    QWidget* popup = box->view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    const QImage shot = popup->grab().toImage();
    box->hidePopup();
    int black = 0;
    int lime = 0;
    int light = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            black += c == QColor(Qt::black) ? 1 : 0;
            lime += c.green() > 200 && c.red() < 60 && c.blue() < 60 ? 1 : 0;
            light += c.lightness() > 200 ? 1 : 0;
        }
    }
    // Worked example: a 200 x 100 popup gives all = 20000, so more than 10000 pixels must be pure
    // black and fewer than 1000 light.
    const int all = shot.width() * shot.height();
    EXPECT_GT(black, all / 2) << "black " << black << " of " << all;
    EXPECT_GT(lime, 0);
    EXPECT_LT(light, all / 20) << "light " << light << " of " << all;
}

TEST_F(LumosetTest, StateFileAtStartOffersOnlyDisable) {
    // A state file already present at start-up reads as the rotation being on.
    test::WriteBytes(StateFilePath(ReadWindowsDirectory(Reg())), "active=2\r\n");
    StartProgram();
    EXPECT_TRUE(errors_.isEmpty());
    EXPECT_FALSE(Of<QToolButton>("enableButton")->isEnabled());
    EXPECT_TRUE(Of<QToolButton>("disableButton")->isEnabled());
}

TEST_F(LumosetTest, LayoutCaptionsMenusAndShortcuts) {
    StartProgram();
    // The window has a fixed size of 702 x 480, and equal minimum and maximum sizes keep it from
    // being resized.
    EXPECT_EQ(Main().size(), QSize(702, 480));
    EXPECT_EQ(Main().minimumSize(), Main().maximumSize());  // not resizable
    EXPECT_EQ(Of<ReportListView>("pictureList")->geometry(), QRect(8, 256, 337, 217));
    EXPECT_EQ(Of<QToolButton>("demonstrationButton")->geometry(), QRect(360, 408, 330, 64));
    EXPECT_EQ(Of<QToolButton>("exitButton")->geometry(), QRect(271, 0, 85, 24));
    EXPECT_FALSE(Of<PictureBox>("thumbnail")->isEnabled());
    struct Item {
        const char* name;
        const char* caption;
        const char* keys;
        bool enabled;  // items without a command are shown disabled
    };
    for (const Item& item :
         {Item{"convertToBitmap", "Конвертировать в Bitmap", "Ctrl+B", false},
          Item{"convertToJpeg", "Конвертировать в Jpeg", "Ctrl+J", false},
          Item{"deleteFile", "Удалить файл", "Del", false},
          Item{"addAll", "Добавить все", "Ctrl+Ins", true},
          Item{"addSelected", "Добавить выбранные", "Ins", true},
          Item{"removeCurrent", "Удалить текущую картинку", "Del", true},
          Item{"removeSelected", "Удалить выбранные картинки", "Shift+Del", true},
          Item{"changePath", "Изменить путь к выбранным картинкам", "", false}}) {
        // deleteFile and removeCurrent both carry "Del", but only removeCurrent is enabled, so the
        // test does not exercise which one the key reaches.
        const QAction* action = Of<QAction>(item.name);
        EXPECT_EQ(action->text().toStdString(), item.caption);
        EXPECT_EQ(action->shortcut().toString().toStdString(), item.keys);
        EXPECT_EQ(action->isEnabled(), item.enabled) << item.caption;
    }
    // The counts guard against items added to or dropped from either context menu.
    EXPECT_EQ(Of<QMenu>("fileListMenu")->actions().size(), 5);
    EXPECT_EQ(Of<QMenu>("pictureListMenu")->actions().size(), 3);
}

// Every command has a key, named with its action in the button's tooltip; Tab goes through every
// control from the toolbar down, and the keys work as the clicks do.
TEST_F(LumosetTest, EveryCommandHasAKeyNamedInItsTooltipAndTabReachesEveryControl) {
    StartProgram();
    struct Key {
        const char* name;
        const char* keys;
    };
    for (const Key& key :
         {Key{"enableButton", "Ctrl+E"}, Key{"disableButton", "Ctrl+D"},
          Key{"optionsButton", "Ctrl+O"}, Key{"exitButton", "Ctrl+Q"},
          Key{"centerButton", "Ctrl+1"}, Key{"tileButton", "Ctrl+2"},
          Key{"stretchButton", "Ctrl+3"}, Key{"bestButton", "Ctrl+4"}, Key{"loadButton", "Ctrl+L"},
          Key{"saveButton", "Ctrl+S"}, Key{"demonstrationButton", "F11"}}) {
        const auto* button = Of<QAbstractButton>(key.name);
        EXPECT_EQ(button->shortcut().toString().toStdString(), key.keys) << key.name;
        // The tooltip must end with the keys in brackets. It must also be longer than 12
        // characters, so it holds more than the bracket alone: "(Ctrl+E)" is 8.
        EXPECT_TRUE(button->toolTip().endsWith(QString("(") + key.keys + ")"))
            << key.name << ": " << button->toolTip().toStdString();
        EXPECT_GT(button->toolTip().size(), 12) << key.name;
    }
    EXPECT_FALSE(Of<QToolButton>("clearButton")->toolTip().isEmpty());

    ActivateMain();
    // Focus is given with Tab as its reason, as the user's Tab would give it. Sixteen steps record
    // 15 distinct controls, and the sixteenth, enableButton again, shows the cycle closes.
    Of<QWidget>("enableButton")->setFocus(Qt::TabFocusReason);
    QStringList reached;
    for (int i = 0; i < 16; ++i) {
        reached.append(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // «Выключить» is greyed while the rotation is off, and Tab passes it over.
    EXPECT_EQ(reached,
              (QStringList{"enableButton", "optionsButton", "exitButton", "folderList", "fileList",
                           "driveBox", "pictureList", "centerButton", "tileButton", "stretchButton",
                           "bestButton", "loadButton", "saveButton", "clearButton",
                           "demonstrationButton", "enableButton"}));

    // The shortcut is sent to the main window, not to a button, so it works wherever the focus
    // sits.
    QTest::keyClick(&Main(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Options().isVisible(); }));
}

// The item with the keyboard focus carries a mark in the lists' lime, clearly seen on black, in
// the file list and in the picture list.
TEST_F(LumosetTest, TheFocusMarkShowsOnTheBlackLists) {
    Picture("a.bmp", 3, 3);
    Picture("b.bmp", 3, 3);
    StartProgram();
    DoubleClickFile("a.bmp");
    ActivateMain();
    auto* files = Of<FileListBox>("fileList");
    files->setFocus(Qt::TabFocusReason);
    files->setCurrentRow(1);
    auto* list = Of<ReportListView>("pictureList");
    // Current items in both lists are set before each list is focused, so each test only needs to
    // move the focus.
    list->setCurrentIndex(list->model()->index(0, 0));
    // Counts pure (0,255,0) pixels along the top line of a row's grab. More than a quarter of the
    // row's width must be lime, so a tiny speck does not pass.
    const auto limeOnRowEdge = [](QWidget& view, QRect row) {
        const QImage shown = view.grab(row).toImage();
        int lime = 0;
        for (int x = 0; x < shown.width(); ++x) {
            lime += shown.pixelColor(x, 0) == QColor(0, 255, 0) ? 1 : 0;
        }
        return lime;
    };
    const QRect fileRow = files->visualItemRect(files->item(1));
    EXPECT_GT(limeOnRowEdge(*files->viewport(), fileRow), fileRow.width() / 4);
    list->setFocus(Qt::TabFocusReason);
    const QRect listRow = list->rowRect(0);
    EXPECT_GT(limeOnRowEdge(*list->viewport(), listRow), listRow.width() / 4);
}

TEST_F(LumosetTest, ExitClosesTheMainWindow) {
    StartProgram();
    // One entry is in the list when Exit is clicked, and no error may come from closing with it.
    Main().addPictureEntry(Picture("a.bmp", 8, 8), "");
    Click(Of<QToolButton>("exitButton"));
    EXPECT_FALSE(Main().isVisible());
    EXPECT_TRUE(errors_.isEmpty());
}

// ---- Adding entries -------------------------------------------------------------------------

// What the user does in the options dialog before a file is added.
enum class Act {
    Centre,
    Tile,
    Stretch,
    BestFit,
    ByResolution,
    Untick,
    // Item640 to Item1024 select rows 1 to 3 of the resolution box, and ItemCurrent selects row 0,
    // as Do shows.
    Item640,
    Item800,
    Item1024,
    ItemCurrent,
    Accept,
    Cancel
};

struct EntryCase {
    const char* name;
    std::vector<Act> acts;
    // Empty means the picture is added by double-click. Otherwise it is passed to addPictureEntry
    // as its second argument.
    const char* fallback;
    const char* letter;
    const char* sizeText;
};
void PrintTo(const EntryCase& c, std::ostream* out) {
    *out << c.name;
}

class NewEntry : public LumosetTest, public ::testing::WithParamInterface<EntryCase> {
protected:
    // Each act is one click or one combo-box choice in the options dialog, left open unless Accept
    // or Cancel closes it.
    void Do(Act act) {
        switch (act) {
            case Act::Centre:
                Click(Opt<QRadioButton>("alwaysCenter"));
                break;
            case Act::Tile:
                Click(Opt<QRadioButton>("alwaysTile"));
                break;
            case Act::Stretch:
                Click(Opt<QRadioButton>("alwaysStretch"));
                break;
            case Act::BestFit:
                Click(Opt<QRadioButton>("bestFit"));
                break;
            case Act::ByResolution:
                Click(Opt<QRadioButton>("byResolution"));
                break;
            case Act::Untick:
                Click(Opt<QCheckBox>("showSize"));
                break;
            case Act::Item640:
                Opt<QComboBox>("resolutionBox")->setCurrentIndex(1);
                break;
            case Act::Item800:
                Opt<QComboBox>("resolutionBox")->setCurrentIndex(2);
                break;
            case Act::Item1024:
                Opt<QComboBox>("resolutionBox")->setCurrentIndex(3);
                break;
            case Act::ItemCurrent:
                Opt<QComboBox>("resolutionBox")->setCurrentIndex(0);
                break;
            case Act::Accept:
                Click(Opt<QToolButton>("acceptButton"));
                break;
            case Act::Cancel:
                Click(Opt<QToolButton>("cancelButton"));
                break;
        }
    }
};

TEST_P(NewEntry, GetsTheLetterAndSizeTheOptionsDecide) {
    const EntryCase& c = GetParam();
    StartProgram();  // target 1024 x 768 from the display value
    Click(Of<QToolButton>("optionsButton"));
    for (Act act : c.acts) {
        Do(act);
    }
    // The picture is written only after the options acts. DoubleClickFile re-reads the folder, so
    // the file is still found.
    const std::string path = Picture("sea.bmp", 640, 480);
    if (std::string(c.fallback).empty()) {
        DoubleClickFile("sea.bmp");
    } else {
        Main().addPictureEntry(path, c.fallback);  // as "add selected" calls it
    }
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("\n").toStdString();
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(Row(0), (QStringList{"sea", c.letter, "BMP", c.sizeText}));
    EXPECT_EQ(Paths(), std::vector<std::string>{path});
}

using enum Act;
// With the 1024 x 768 target, a 640-wide picture gets "C" under item 640, but "S" under item 800
// and under the current resolution. StretchAcceptedSizeOff shows "0" instead of the size. With the
// fallback "C", TileThenBestCancelledSelected gets "C", while TileThenByResolutionCancelled gets
// an empty letter.
INSTANTIATE_TEST_SUITE_P(
    OptionsDialog, NewEntry,
    ::testing::Values(
        EntryCase{"Untouched", {}, "", "B", "640x480"},
        EntryCase{"CentreAccepted", {Centre, Accept}, "", "C", "640x480"},
        EntryCase{"TileAccepted", {Tile, Accept}, "", "N", "640x480"},
        EntryCase{"StretchAccepted", {Stretch, Accept}, "", "S", "640x480"},
        EntryCase{"StretchAcceptedSizeOff", {Stretch, Untick, Accept}, "", "S", "0"},
        EntryCase{"BestAccepted800", {BestFit, Item800, Accept}, "", "B", "640x480"},
        EntryCase{
            "BestAcceptedAfterSizeOff", {Stretch, Untick, BestFit, Accept}, "", "B", "640x480"},
        EntryCase{"ByResolution640", {ByResolution, Item640, Accept}, "", "C", "640x480"},
        EntryCase{"ByResolution800", {ByResolution, Item800, Accept}, "", "S", "640x480"},
        EntryCase{"ByResolutionCurrent", {ByResolution, ItemCurrent, Accept}, "", "S", "640x480"},
        // Changed without accepting: the target width still picks the branch.
        EntryCase{"CentreCancelledKeepsBest", {Centre, Cancel}, "", "B", "640x480"},
        EntryCase{"TileThenByResolutionCancelled",
                  {Tile, Accept, ByResolution, Cancel},
                  "",
                  "",
                  "640x480"},
        EntryCase{
            "TileThenBestCancelledSelected", {Tile, Accept, BestFit, Cancel}, "C", "C", "640x480"},
        EntryCase{"TileThenBestSizeOff", {Tile, Untick, Accept, BestFit, Cancel}, "", "", "0"},
        EntryCase{"CentreThenStretchNotAccepted", {Centre, Accept, Stretch}, "", "S", "640x480"}),
    [](const auto& info) { return std::string(info.param.name); });

// Worked values of the by-resolution rule, through the dialog and double-clicks.
TEST_F(LumosetTest, ByResolutionRuleWorkedValues) {
    struct Worked {
        int item;  // index in the resolution box
        std::vector<std::pair<int, const char*>> widthAndLetter;
    };
    // Worked boundaries. For item 3 (1024), a width of 1024 is "C" and wider is "N". Widths down
    // to 342 are "S" and 341 is "N", since 342 x 3 = 1026 reaches 1024 and 341 x 3 = 1023 does
    // not. For item 2 (800), 800 is "C", 801 and 1600 are "N", 267 is "S" (801) and 266 is "N"
    // (798).
    const std::vector<Worked> table{
        {3, {{2000, "N"}, {1024, "C"}, {800, "S"}, {512, "S"}, {342, "S"}, {341, "N"}, {100, "N"}}},
        {2, {{800, "C"}, {801, "N"}, {1600, "N"}, {400, "S"}, {267, "S"}, {266, "N"}}},
    };
    StartProgram();
    Click(Of<QToolButton>("optionsButton"));
    Click(Opt<QRadioButton>("byResolution"));
    // Entries accumulate across both passes, so row keeps counting instead of restarting for each
    // item.
    int row = 0;
    for (const Worked& worked : table) {
        Opt<QComboBox>("resolutionBox")->setCurrentIndex(worked.item);
        Click(Opt<QToolButton>("acceptButton"));
        for (const auto& [width, letter] : worked.widthAndLetter) {
            const std::string name = "w" + std::to_string(width) + ".bmp";
            // Each width gets its own file, 3 high, so its size text must read "<width>x3".
            Picture(name, width, 3);
            DoubleClickFile(name);
            ASSERT_EQ(Rows(), row + 1);
            EXPECT_EQ(Row(row)[1], letter) << "target item " << worked.item << ", width " << width;
            EXPECT_EQ(Row(row)[3], QString("%1x3").arg(width));
            ++row;
        }
    }
    EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(LumosetTest, NamesGiveCaptionAndTypeText) {
    StartProgram();
    Click(Of<QToolButton>("optionsButton"));
    Click(Opt<QRadioButton>("alwaysStretch"));
    Click(Opt<QCheckBox>("showSize"));  // size off: no file is opened
    Click(Opt<QToolButton>("acceptButton"));
    // None of these files exist. With sizes off none is opened, so the rows show only what the
    // names give: "a.b.jpg" gives "a" and "JPG", "plain" gives an empty caption and type, and
    // "Sea.BMP" keeps the case of both.
    for (const char* name : {"a.b.jpg", "plain", "Sea.BMP"}) {
        Main().addPictureEntry((Pictures() / name).string(), "");
    }
    EXPECT_EQ(Row(0), (QStringList{"a", "S", "JPG", "0"}));
    EXPECT_EQ(Row(1), (QStringList{"", "S", "", "0"}));
    EXPECT_EQ(Row(2), (QStringList{"Sea", "S", "BMP", "0"}));
}

// Sizes are on by default, so adding must decode the file. It fails, leaving the single good
// entry, and the second error names the file.
TEST_F(LumosetTest, UnreadablePictureWithSizesOnShowsOneErrorAndAddsNothing) {
    StartProgram();
    Main().addPictureEntry(Picture("good.bmp", 10, 10), "");
    test::WriteBytes(Pictures() / "broken.bmp", "BM not a bitmap");
    DoubleClickFile("broken.bmp");
    // One from the click's preview, one from adding.
    ASSERT_EQ(errors_.size(), 2);
    EXPECT_TRUE(errors_[1].contains("broken.bmp")) << errors_[1].toStdString();
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Paths().size(), 1u);
}

TEST_F(LumosetTest, UnreadablePictureIsAddedWhenNoSizeIsNeeded) {
    StartProgram();
    Click(Of<QToolButton>("optionsButton"));
    Click(Opt<QRadioButton>("alwaysCenter"));
    Click(Opt<QCheckBox>("showSize"));
    Click(Opt<QToolButton>("acceptButton"));
    // With Centre and sizes off nothing needs decoding. The broken file is added with size "0",
    // and the only error comes from the preview.
    test::WriteBytes(Pictures() / "broken.jpg", "not a picture");
    DoubleClickFile("broken.jpg");
    // Only the click's preview decodes it.
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].contains("broken.jpg")) << errors_[0].toStdString();
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(Row(0), (QStringList{"broken", "C", "JPG", "0"}));
}

TEST_F(LumosetTest, PathTheListFormatsCannotHoldIsRefused) {
    StartProgram();
    // "|" separates the fields in list files, as the list lines "path|letter|size" show, so a path
    // containing it is refused before it reaches the list.
    Picture("a|b.bmp", 10, 10);
    DoubleClickFile("a|b.bmp");
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].contains("a|b.bmp")) << errors_[0].toStdString();
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(Paths().empty());
}

// A name that is not UTF-8 on disk (a Windows-1251 name, say) is listed, so the user sees the
// file, and adding it is refused naming it.
TEST_F(LumosetTest, NameThatIsNotUtf8IsListedAndRefusedWhenAdded) {
    StartProgram();
    Picture("good.bmp", 4, 4);
    // The name's bytes are not valid UTF-8. The file list shows them as backslash-x escapes, which
    // is the text the double-click searches for and the error must quote.
    test::WriteBytes(Pictures() / "\xcc\xee\xf0\xe5.bmp", "x");
    DoubleClickFile("\\xCC\\xEE\\xF0\\xE5.bmp");
    // The click's preview finds no bitmap in it; adding refuses its name.
    ASSERT_EQ(errors_.size(), 2);
    EXPECT_TRUE(errors_[1].contains("\\xCC\\xEE\\xF0\\xE5.bmp")) << errors_[1].toStdString();
    EXPECT_TRUE(errors_[1].contains("UTF-8")) << errors_[1].toStdString();
    EXPECT_EQ(Rows(), 0);
    // Both files stay listed even though adding one was refused.
    EXPECT_EQ(Of<FileListBox>("fileList")->count(), 2);
}

TEST_F(LumosetTest, SameFileTwiceGivesTwoEntries) {
    StartProgram();
    // Adding the same file twice is not deduplicated: two equal rows and two equal paths.
    const std::string path = Picture("twice.bmp", 20, 10);
    DoubleClickFile("twice.bmp");
    DoubleClickFile("twice.bmp");
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(Row(0), Row(1));
    EXPECT_EQ(Paths(), (std::vector<std::string>{path, path}));
}

// ---- Switching the rotation on and off -------------------------------------------------------

class Rotation : public LumosetTest {
protected:
    // Both files are read from the model's windows directory, the one start-up found.
    TextLines Schedule() { return LoadTextLines(ScheduleFilePath(Model().WindowsDirectory())); }
    TextLines State() { return LoadTextLines(StateFilePath(Model().WindowsDirectory())); }
    std::optional<std::string> Value(RegistryRoot root, std::string_view key,
                                     std::string_view name) {
        return Reg().ReadString(root, key, name);
    }

    // `expected`: the "path|letter" lines of what the test added, in any order.
    void ExpectOn(TextLines expected, const std::string& active) {
        EXPECT_TRUE(errors_.isEmpty()) << errors_.join("\n").toStdString();
        EXPECT_FALSE(Of<QToolButton>("enableButton")->isEnabled());
        EXPECT_TRUE(Of<QToolButton>("disableButton")->isEnabled());
        TextLines schedule = Schedule();
        std::sort(schedule.begin(), schedule.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(schedule, expected);
        EXPECT_EQ(State().at(0), active);
        EXPECT_EQ(Value(kMachine, kLumoraKey, "Resolution1"), "1024");
        EXPECT_EQ(Value(kMachine, kLumoraKey, "Resolution2"), "768");
        EXPECT_EQ(Value(kMachine, kRunKey, kApplierRunValue), (ProgramDir() / "lumo4").string());
        EXPECT_TRUE(Value(RegistryRoot::CurrentUser, kDesktopKey, "Wallpaper").has_value());
    }

    // Off means nothing left: the whole vendor key, both files and the run value are gone.
    void ExpectOff() {
        EXPECT_TRUE(errors_.isEmpty()) << errors_.join("\n").toStdString();
        EXPECT_TRUE(Of<QToolButton>("enableButton")->isEnabled());
        EXPECT_FALSE(Of<QToolButton>("disableButton")->isEnabled());
        EXPECT_FALSE(Reg().KeyExists(kMachine, kVendorKey));
        EXPECT_FALSE(FileExists(ScheduleFilePath(Model().WindowsDirectory())));
        EXPECT_FALSE(FileExists(StateFilePath(Model().WindowsDirectory())));
        EXPECT_FALSE(Value(kMachine, kRunKey, kApplierRunValue).has_value());
    }
};

// With an empty list nothing is written: no key and no schedule. The info line explains instead of
// an error box.
TEST_F(Rotation, EmptyListChangesNothingAndSaysWhy) {
    StartProgram();
    Click(Of<QToolButton>("enableButton"));
    EXPECT_TRUE(errors_.isEmpty());
    EXPECT_EQ(Of<QLabel>("infoLine")->text(), "Список пуст: включать нечего");
    EXPECT_TRUE(Of<QToolButton>("enableButton")->isEnabled());
    EXPECT_FALSE(Of<QToolButton>("disableButton")->isEnabled());
    EXPECT_FALSE(Reg().KeyExists(kMachine, kLumoraKey));
    EXPECT_FALSE(FileExists(ScheduleFilePath(Model().WindowsDirectory())));
}

TEST_F(Rotation, OneEntryThenDisable) {
    StartProgram();
    Click(Of<QToolButton>("optionsButton"));
    Click(Opt<QRadioButton>("alwaysTile"));
    Click(Opt<QToolButton>("acceptButton"));  // "N": the .bmp is its own wallpaper
    const std::string path = Picture("one.bmp", 16, 12);
    DoubleClickFile("one.bmp");
    Model().Target() = {1024, 768};
    Click(Of<QToolButton>("enableButton"));
    // A tiled .bmp is used as the wallpaper itself. The state file has the single line "active=1",
    // and the wallpaper value is the picture's own path.
    ExpectOn({path + "|N"}, "active=1");
    EXPECT_EQ(State().size(), 1u);
    EXPECT_EQ(Value(RegistryRoot::CurrentUser, kDesktopKey, "Wallpaper"), path);
    EXPECT_EQ(Of<QLabel>("infoLine")->text(), "Обои меняются, картинок: 1");

    Click(Of<QToolButton>("disableButton"));
    ExpectOff();
    EXPECT_EQ(Of<QLabel>("infoLine")->text(), "Обои больше не меняются");
    EXPECT_TRUE(FileExists(path));  // the user's picture stays
}

TEST_F(Rotation, SeveralEntriesPlacedBestThenDisableRemovesTheBitmap) {
    StartProgram();  // "Лучший вид" at 1024 x 768
    for (const char* name : {"p1.bmp", "p2.bmp", "p3.bmp"}) {
        Picture(name, 40, 30);
        DoubleClickFile(name);
    }
    Click(Of<QToolButton>("enableButton"));
    // Under "B" the state reads "active=2", followed by "delete file" and the generated bitmap's
    // path, which is also the wallpaper.
    ExpectOn({(Pictures() / "p1.bmp").string() + "|B", (Pictures() / "p2.bmp").string() + "|B",
              (Pictures() / "p3.bmp").string() + "|B"},
             "active=2");
    ASSERT_EQ(State().size(), 3u);
    EXPECT_EQ(State()[1], "delete file");
    const std::string generated = State()[2];
    EXPECT_TRUE(FileExists(generated));
    EXPECT_EQ(Value(RegistryRoot::CurrentUser, kDesktopKey, "Wallpaper"), generated);

    Click(Of<QToolButton>("disableButton"));
    ExpectOff();
    // Disable deletes the generated bitmap but leaves the three pictures it was made from.
    EXPECT_FALSE(FileExists(generated));
    for (const char* name : {"p1.bmp", "p2.bmp", "p3.bmp"}) {
        EXPECT_TRUE(FileExists(Pictures() / name));
    }
}

TEST_F(Rotation, MoreThan256EntriesAreAllScheduled) {
    StartProgram();
    Click(Of<QToolButton>("optionsButton"));
    Click(Opt<QRadioButton>("alwaysTile"));
    Click(Opt<QToolButton>("acceptButton"));
    Model().Target() = {1024, 768};
    const std::string tiny = Picture("tiny.bmp", 2, 2);
    // The 300 adds are wrapped in one update of the picture list.
    Of<ReportListView>("pictureList")->beginUpdate();
    for (int i = 0; i < 300; ++i) {
        Main().addPictureEntry(tiny, "");
    }
    Of<ReportListView>("pictureList")->endUpdate();
    Click(Of<QToolButton>("enableButton"));
    // TextLines(300, ...) is 300 identical lines, so every one of the 300 entries must be in the
    // schedule.
    ExpectOn(TextLines(300, tiny + "|B"), "active=2");  // a target width set: "B"
    Click(Of<QToolButton>("disableButton"));
    ExpectOff();
}

// The state file gone after start (removed by hand, say): "Выключить" still removes the rest.
TEST_F(Rotation, DisableWithoutStateFileRemovesTheRestQuietly) {
    const fs::path state = StateFilePath(ReadWindowsDirectory(Reg()));
    // A state file written before start makes Disable the offered button; it is then removed
    // behind the program's back.
    test::WriteBytes(state, "active=2\r\n");
    StartProgram();
    fs::remove(state);
    // A key is left under the lumora key so there is something for Disable to remove. The whole
    // vendor key must still go without an error.
    Reg().CreateKey(kMachine, kLumoraKey);
    Click(Of<QToolButton>("disableButton"));
    EXPECT_TRUE(errors_.isEmpty());
    EXPECT_FALSE(Reg().KeyExists(kMachine, kVendorKey));
    EXPECT_TRUE(Of<QToolButton>("enableButton")->isEnabled());
    EXPECT_FALSE(Of<QToolButton>("disableButton")->isEnabled());
}

}  // namespace
}  // namespace lumora
