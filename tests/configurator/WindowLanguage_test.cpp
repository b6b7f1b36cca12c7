// lumoset's language: chosen from the user's languages as Qt lists them, the same for the windows
// and the message boxes, and every window and menu shown in Russian and in English with each text
// whole in its control.
#include "configurator/WindowLanguage.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>
#include <QTranslator>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string_view>
#include <tuple>
#include <vector>

#include "configurator/ListFileDialog.h"
#include "configurator/ProgressDialog.h"
#include "configurator/StartUp.h"
#include "configurator/widgets/ReportListView.h"
#include "imaging/BmpWriter.h"
#include "rotation/Settings.h"
#include "tests/configurator/LumosetTest.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"

namespace lumora {

// Shown by name when a check fails.
void PrintTo(InterfaceLanguage language, std::ostream* out) {
    *out << (language == InterfaceLanguage::English ? "English" : "Russian");
}

namespace {

namespace fs = std::filesystem;
using test::LumosetTest;
constexpr auto kRussian = InterfaceLanguage::Russian;
constexpr auto kEnglish = InterfaceLanguage::English;

const char* NameOf(InterfaceLanguage language) {
    return language == kEnglish ? "English" : "Russian";
}

bool HasCyrillic(const QString& text) {
    for (const QChar c : text) {
        if (c.script() == QChar::Script_Cyrillic) {
            return true;
        }
    }
    return false;
}

QApplication& Application() {
    return *qobject_cast<QApplication*>(QCoreApplication::instance());
}

// ---- The choice -----------------------------------------------------------------------------

// The first of the user's languages decides, by the rule of the programs without a window.
TEST(WindowLanguage, TheFirstOfTheUsersLanguagesDecides) {
    const struct {
        QStringList uiLanguages;
        InterfaceLanguage expected;
    } cases[] = {
        {{}, kRussian},
        {{"C"}, kRussian},
        {{"POSIX"}, kRussian},
        {{"ru-RU", "ru-Cyrl-RU", "ru"}, kRussian},
        {{"ru", "en", "en-Latn-US"}, kRussian},
        {{"en", "en-Latn-US", "en-US"}, kEnglish},
        {{"en-GB", "en-Latn-GB"}, kEnglish},
        {{"de-DE", "de-Latn-DE", "de", "ru"}, kEnglish},
        {{"uk-UA", "uk-Cyrl-UA", "uk"}, kEnglish},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowLanguage(c.uiLanguages), c.expected)
            << c.uiLanguages.join(",").toStdString();
    }
}

// lumoset's English comes from the translation installed beside the program's bin folder when
// that loads, else from the one built into the program, so a missing or damaged installed file
// never leaves the windows Russian.
TEST(OwnTranslation, IsTheInstalledOneWhenItLoadsElseTheBuiltInOne) {
    const test::ScopedTempDir install;  // an install prefix: bin and share/lumora
    const fs::path bin = install.Path() / "bin";
    const fs::path installedFile = install.Path() / "share/lumora/translations/lumoset_en.qm";
    fs::create_directories(bin);
    fs::create_directories(installedFile.parent_path());
    const QString builtIn = ":/i18n/lumoset_en.qm";
    const struct {
        const char* what;
        std::function<void()> install;
        QString expectedFile;
    } cases[] = {
        {"nothing installed", [] {}, builtIn},
        {"the build's translation installed",
         [&] { fs::copy_file(LUMORA_BUILT_ENGLISH_TRANSLATION, installedFile); },
         QString::fromStdString(installedFile.string())},
        {"a damaged file installed",
         [&] { std::ofstream(installedFile, std::ios::binary) << "not a translation"; }, builtIn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(installedFile);
        c.install();
        QTranslator translator;
        ASSERT_TRUE(LoadOwnTranslation(translator, "lumoset_en", bin));
        EXPECT_EQ(fs::path(translator.filePath().toStdString()).lexically_normal(),
                  fs::path(c.expectedFile.toStdString()).lexically_normal());
        EXPECT_TRUE(translator.language().startsWith("en")) << translator.language().toStdString();
    }
    QTranslator none;
    EXPECT_FALSE(LoadOwnTranslation(none, "lumoset_xx", bin));
}

// What CTest runs this under (tests/configurator/CMakeLists.txt): the whole suite's C.UTF-8, and
// once each under other environments, with the language they mean to give.
InterfaceLanguage ExpectedStartUpLanguage() {
    const char* expected = std::getenv("LUMORA_TEST_EXPECTED_LANGUAGE");
    return expected != nullptr && std::string_view(expected) == "English" ? kEnglish : kRussian;
}

class StartUpLanguage : public LumosetTest {
public:
    ~StartUpLanguage() override { SetProcessInterfaceLanguage(std::nullopt); }
};

// lumoset's start decides once, from Qt's list of the user's languages, and its window, Qt's own
// texts and its error boxes all follow that decision.
TEST_F(StartUpLanguage, WindowsQtsTextsAndErrorBoxesSpeakOneLanguage) {
    const InterfaceLanguage expected = ExpectedStartUpLanguage();
    QTranslator translator;
    StartApplication(Application(), translator);
    EXPECT_EQ(WindowLanguage(QLocale::system().uiLanguages()), expected)
        << QLocale::system().uiLanguages().join(",").toStdString();
    EXPECT_EQ(ProcessInterfaceLanguage(), expected);
    EXPECT_TRUE(translator.language().startsWith(expected == kEnglish ? "en" : "ru"))
        << translator.language().toStdString();

    SetDisplayValue("1024");  // start-up reports the faulty display value
    StartProgram();
    EXPECT_EQ(Of<QToolButton>("enableButton")->text().toStdString(),
              expected == kEnglish ? "Enable" : "Включить");
    EXPECT_EQ(Main().windowTitle().toStdString(),
              expected == kEnglish ? LUMORA_APPLICATION_TITLE " :: Untitled.iml"
                                   : LUMORA_APPLICATION_TITLE " :: Без названия.iml");
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_EQ(HasCyrillic(errors_[0]), expected == kRussian) << errors_[0].toStdString();
}

// ---- Every text whole, in the window's language ----------------------------------------------

// A text a window shows: where, in what font, and the width it has there, clipped by the control
// and by every widget it lies in (none for a window title: only its language is checked).
struct ShownText {
    QString where;
    QString text;
    QFont font;
    std::optional<int> room;
};

QString Where(const QObject& object, const char* what) {
    return QString("%1 \"%2\"").arg(what, object.objectName());
}

// The width of `rect` (in `widget`'s coordinates) that the widget and the widgets it lies in, up to
// its window, leave visible.
int VisibleWidth(const QWidget& widget, QRect rect) {
    rect &= widget.rect();
    for (const QWidget* inner = &widget; !inner->isWindow() && inner->parentWidget() != nullptr;
         inner = inner->parentWidget()) {
        rect = rect.translated(inner->pos()) & inner->parentWidget()->rect();
    }
    return std::max(rect.width(), 0);
}

// The width of a text as drawn: its widest line, a mnemonic's "&" not drawn.
int DrawnWidth(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (QString line : text.split('\n')) {
        line.replace(QRegularExpression("&(.)"), "\\1");
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    return widest;
}

// Where the style draws a button's text.
QRect ButtonTextRect(const QAbstractButton& button) {
    const QStyle& style = *button.style();
    if (const auto* tool = qobject_cast<const QToolButton*>(&button)) {
        QStyleOptionToolButton option;
        option.initFrom(tool);
        option.text = tool->text();
        option.toolButtonStyle = tool->toolButtonStyle();
        option.subControls = QStyle::SC_ToolButton;
        // As QCommonStyle draws a tool button's label: inside the frame.
        const int frame = style.pixelMetric(QStyle::PM_DefaultFrameWidth, &option, tool);
        return style.subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, tool)
            .adjusted(frame, frame, -frame, -frame);
    }
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QRadioButton*>(&button) != nullptr) {
        contents = QStyle::SE_RadioButtonContents;
    } else if (qobject_cast<const QCheckBox*>(&button) != nullptr) {
        contents = QStyle::SE_CheckBoxContents;
    }
    return style.subElementRect(contents, &option, &button);
}

QRect GroupBoxTitleRect(const QGroupBox& box) {
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.textAlignment = box.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.lineWidth = 1;
    return box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel,
                                       &box);
}

QRect ComboBoxTextRect(const QComboBox& box) {
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = box.isEditable();
    option.subControls = QStyle::SC_All;
    return box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                       &box);
}

void AddMenuTexts(const QMenu& menu, std::vector<ShownText>& texts) {
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            continue;
        }
        // The caption and, after a gap, its keys, on the item's row.
        const QString keys = action->shortcut().toString(QKeySequence::NativeText);
        const int margin = menu.style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, &menu);
        texts.push_back({Where(*action, "menu item"),
                         keys.isEmpty() ? action->text() : action->text() + "  " + keys,
                         menu.font(), menu.actionGeometry(action).width() - 2 * margin});
    }
}

// The captions a window shows: its title, and every text of its visible labels, buttons, group
// boxes, combo boxes, column headers and menus. The drive box and the lists show the machine's
// own names, not captions, and so does the file dialog's folder box.
std::vector<ShownText> TextsOf(const QWidget& window) {
    std::vector<ShownText> texts;
    if (const auto* menu = qobject_cast<const QMenu*>(&window)) {
        AddMenuTexts(*menu, texts);
        return texts;
    }
    texts.push_back({"window title", window.windowTitle(), window.font(), std::nullopt});
    for (const QWidget* widget : window.findChildren<const QWidget*>()) {
        if (!widget->isVisibleTo(&window) || widget->objectName() == "driveBox" ||
            widget->objectName() == "lookInCombo") {
            continue;
        }
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            const int indent = std::max(label->indent(), 0);
            const QRect text =
                label->contentsRect().adjusted(label->margin() + indent, 0, -label->margin(), 0);
            texts.push_back(
                {Where(*label, "label"), label->text(), label->font(), VisibleWidth(*label, text)});
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            texts.push_back({Where(*button, "button"), button->text(), button->font(),
                             VisibleWidth(*button, ButtonTextRect(*button))});
        } else if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
            texts.push_back({Where(*box, "group box"), box->title(), box->font(),
                             VisibleWidth(*box, GroupBoxTitleRect(*box))});
        } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
            for (int i = 0; i < combo->count(); ++i) {
                texts.push_back({Where(*combo, "combo box item"), combo->itemText(i), combo->font(),
                                 VisibleWidth(*combo, ComboBoxTextRect(*combo))});
            }
        } else if (const auto* header = qobject_cast<const QHeaderView*>(widget)) {
            const int margin =
                header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            for (int i = 0; i < header->count(); ++i) {
                const QRect section(header->sectionViewportPosition(i) + margin, 0,
                                    header->sectionSize(i) - 2 * margin, header->height());
                texts.push_back({Where(*header->parentWidget(), "column caption of"),
                                 header->model()->headerData(i, Qt::Horizontal).toString(),
                                 header->font(), VisibleWidth(*header->viewport(), section)});
            }
        }
    }
    return texts;
}

enum class Window { Main, Options, Progress, FileListMenu, PictureListMenu, ListFileDialog };

const char* NameOf(Window window) {
    switch (window) {
        case Window::Main:
            return "MainWindow";
        case Window::Options:
            return "OptionsDialog";
        case Window::Progress:
            return "ProgressDialog";
        case Window::FileListMenu:
            return "FileListMenu";
        case Window::PictureListMenu:
            return "PictureListMenu";
        case Window::ListFileDialog:
            return "ListFileDialog";
    }
    return "";
}

using WindowInLanguage = std::tuple<Window, InterfaceLanguage>;

class WindowTexts : public LumosetTest, public ::testing::WithParamInterface<WindowInLanguage> {
public:
    WindowTexts() {
        UseWindowLanguage(Application(), translator_, std::get<InterfaceLanguage>(GetParam()));
    }
    ~WindowTexts() override { SetProcessInterfaceLanguage(std::nullopt); }

    // Opens the window as the user does, with its texts at their longest: the info line of a
    // preview, the picture list's captions over entries, the gauge of a run.
    QWidget& Open(Window window) {
        // A picture of another ratio than 4:3, of a few megabytes: the longest info line of a
        // desktop-sized picture.
        WriteBmp(Pictures() / "wide.bmp", test::SolidBitmap(1280, 800, 40, 80, 120));
        StartProgram();
        DoubleClickFile("wide.bmp");
        switch (window) {
            case Window::Main:
                return Main();
            case Window::Options:
                Click(Of<QToolButton>("optionsButton"));
                return Options();
            case Window::Progress:
                Progress().startRun(3);
                Progress().advance();
                Progress().showProgress();
                return Progress();
            case Window::FileListMenu:
            case Window::PictureListMenu: {
                auto* menu =
                    Of<QMenu>(window == Window::FileListMenu ? "fileListMenu" : "pictureListMenu");
                menu->popup(Main().mapToGlobal(QPoint(20, 40)));
                return *menu;
            }
            case Window::ListFileDialog:
                listFileDialog_ = MakeListFileDialog(&Main(), QFileDialog::AcceptOpen,
                                                     QString::fromStdString(Start().string()));
                listFileDialog_->show();
                return *listFileDialog_;
        }
        return Main();
    }

private:
    QTranslator translator_;
    std::unique_ptr<QFileDialog> listFileDialog_;
};

// Each text fits the room its control gives it, in the window's own font, and is in the window's
// language: every caption English in English (nothing left untranslated), Russian in Russian.
TEST_P(WindowTexts, EachTextIsWholeAndInTheWindowsLanguage) {
    const auto [window, language] = GetParam();
    QWidget& shown = Open(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("\n").toStdString();
    const std::vector<ShownText> texts = TextsOf(shown);
    ASSERT_GT(texts.size(), 1u);
    // Sizes, numbers and signs: the same in every language.
    const QRegularExpression anyLanguage("^[0-9x%.,:!*() -]*$");
    for (const ShownText& shownText : texts) {
        const QString& text = shownText.text;
        if (text.isEmpty()) {
            continue;
        }
        SCOPED_TRACE((shownText.where + ": " + text).toStdString());
        if (shownText.room) {
            EXPECT_LE(DrawnWidth(shownText.font, text), *shownText.room);
        }
        if (!anyLanguage.match(text).hasMatch()) {
            EXPECT_EQ(HasCyrillic(text), language == kRussian);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    WindowsInBothLanguages, WindowTexts,
    ::testing::Combine(::testing::Values(Window::Main, Window::Options, Window::Progress,
                                         Window::FileListMenu, Window::PictureListMenu,
                                         Window::ListFileDialog),
                       ::testing::Values(kRussian, kEnglish)),
    [](const auto& info) {
        return std::string(NameOf(std::get<Window>(info.param))) + "_" +
               NameOf(std::get<InterfaceLanguage>(info.param));
    });

// ---- What is stored -------------------------------------------------------------------------

class StoredValues : public LumosetTest, public ::testing::WithParamInterface<InterfaceLanguage> {
public:
    StoredValues() { UseWindowLanguage(Application(), translator_, GetParam()); }
    ~StoredValues() override { SetProcessInterfaceLanguage(std::nullopt); }

    std::optional<std::string> Value(RegistryRoot root, std::string_view key,
                                     std::string_view name) {
        return Reg().ReadString(root, key, name);
    }

private:
    QTranslator translator_;
};

// A list built and the rotation switched on through the window in either language stores the
// same bytes: the list file's and the schedule's lines with their placement letters and sizes, the
// registry's values, the files' names. The resolution list's «Текущее» is chosen by its place,
// not by its text.
TEST_P(StoredValues, AreTheSameInEveryLanguage) {
    SetDisplayValue("1024,768");
    const std::string sea = Picture("sea.bmp", 800, 600);
    const std::string dune = Picture("dune.bmp", 640, 400);
    StartProgram();
    Click(Of<QToolButton>("optionsButton"));
    Click(Opt<QRadioButton>("alwaysStretch"));
    Click(Opt<QToolButton>("acceptButton"));
    DoubleClickFile("dune.bmp");
    Click(Of<QToolButton>("optionsButton"));
    Click(Opt<QRadioButton>("byResolution"));
    Opt<QComboBox>("resolutionBox")->setCurrentIndex(0);  // the display's own resolution
    Click(Opt<QToolButton>("acceptButton"));
    DoubleClickFile("sea.bmp");
    auto* list = Of<ReportListView>("pictureList");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(1).center());
    Click(Of<QPushButton>("tileButton"));
    const fs::path listFile = Work() / "list.iml";
    Main().setListFileQuestions(
        [&listFile](QWidget*, const QString&) { return QString::fromStdString(listFile.string()); },
        nullptr);
    Click(Of<QToolButton>("saveButton"));
    Click(Of<QToolButton>("enableButton"));
    ASSERT_TRUE(errors_.isEmpty()) << errors_.join("\n").toStdString();

    EXPECT_EQ(test::ReadBytes(listFile), dune + "|S|640x400\r\n" + sea + "|N|800x600\r\n");
    const std::string schedule = test::ReadBytes(ScheduleFilePath(Model().WindowsDirectory()));
    EXPECT_TRUE(schedule == sea + "|N\r\n" + dune + "|S\r\n" ||
                schedule == dune + "|S\r\n" + sea + "|N\r\n")
        << schedule;
    EXPECT_EQ(ScheduleFilePath(Model().WindowsDirectory()).filename(), "LumoraPics.ini");
    EXPECT_EQ(StateFilePath(Model().WindowsDirectory()).filename(), "Lumora.ini");
    EXPECT_EQ(test::ReadBytes(StateFilePath(Model().WindowsDirectory())), "active=2\r\n");
    constexpr auto kMachine = RegistryRoot::LocalMachine;
    EXPECT_EQ(Value(kMachine, kLumoraKey, "Resolution1"), "1024");
    EXPECT_EQ(Value(kMachine, kLumoraKey, "Resolution2"), "768");
    EXPECT_EQ(Value(kMachine, kRunKey, kApplierRunValue), (ProgramDir() / "lumo4").string());
}

INSTANTIATE_TEST_SUITE_P(InBothLanguages, StoredValues, ::testing::Values(kRussian, kEnglish),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
}  // namespace lumora
