// "Добавить все" (Ctrl+Ins) and "Добавить выбранные" (Ins) in the file list, with the progress
// dialog. What happens during a run is driven from the gauge: each time it moves, the case may
// click, close or look, as a user would between two files.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <QTest>
#include <functional>
#include <optional>

#include "configurator/ProgressDialog.h"
#include "configurator/widgets/FileListBox.h"
#include "configurator/widgets/ReportListView.h"
#include "configurator/widgets/SearchAnimation.h"
#include "tests/configurator/LumosetTest.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

// Counts how often a window is shown.
class ShowCounter : public QObject {
public:
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        shown += event->type() == QEvent::Show ? 1 : 0;
        return QObject::eventFilter(watched, event);
    }
};

class BulkAdd : public test::LumosetTest {
public:
    // Entries keep the fallback letter: a fixed placement accepted, "Лучший вид" chosen after.
    void SetUp() override {
        StartProgram();
        // Events after every file: each step of the gauge is seen.
        Main().setAddingEventInterval(std::chrono::milliseconds(0));
        Click(Of<QToolButton>("optionsButton"));
        Click(Opt<QRadioButton>("alwaysTile"));
        Click(Opt<QToolButton>("acceptButton"));
        Click(Opt<QRadioButton>("bestFit"));
        Progress().installEventFilter(&shows_);
        QObject::connect(Gauge(), &QProgressBar::valueChanged, [this](int value) {
            if (value > 0) {
                percents_.push_back(100 * value / Gauge()->maximum());
                playing_.push_back(In<SearchAnimation>(Progress(), "animation")->playing());
                if (onStep_) {
                    onStep_(*this, value);
                }
            }
        });
    }

    QProgressBar* Gauge() { return In<QProgressBar>(Progress(), "gauge"); }
    FileListBox* Files() { return Of<FileListBox>("fileList"); }
    // Keys reach the file list once its window is the active one again.
    void FocusFiles() {
        ActivateMain();
        Files()->setFocus();
    }
    void AddAll() {
        Files()->refresh();
        FocusFiles();
        QTest::keyClick(Files(), Qt::Key_Insert, Qt::ControlModifier);
        WaitForBulkAdd();
    }
    void AddSelected(const std::vector<int>& selected) {
        Files()->refresh();
        for (const int i : selected) {
            Files()->item(i)->setSelected(true);
        }
        FocusFiles();
        QTest::keyClick(Files(), Qt::Key_Insert);
        WaitForBulkAdd();
    }
    // "caption letter" per row, each row still matching its path.
    std::vector<std::string> Shown() {
        std::vector<std::string> shown;
        EXPECT_EQ(static_cast<std::size_t>(Rows()), Paths().size());
        for (int i = 0; i < Rows(); ++i) {
            shown.push_back(Row(i)[0].toStdString() + " " + Row(i)[1].toStdString());
        }
        return shown;
    }
    // The commands that change the list or the rotation, and whether each is enabled.
    std::vector<bool> ListAndRotationCommands() {
        std::vector<bool> enabled;
        for (const char* name : {"addAll", "addSelected", "removeCurrent", "removeSelected"}) {
            enabled.push_back(Of<QAction>(name)->isEnabled());
        }
        for (const char* name :
             {"clearButton", "loadButton", "enableButton", "disableButton", "exitButton"}) {
            enabled.push_back(Of<QWidget>(name)->isEnabled());
        }
        return enabled;
    }

    ShowCounter shows_;
    std::vector<int> percents_;
    std::vector<bool> playing_;
    std::function<void(BulkAdd&, int)> onStep_;
};

struct BulkCase {
    const char* name;
    // In the folder; "broken" ones cannot be read, "cut" ones are JPEGs whose download stopped.
    std::vector<const char*> files;
    std::optional<std::vector<int>> select;  // nothing: "Добавить все"
    std::function<void(BulkAdd&, int)> onStep;
    std::vector<std::string> shown;
    std::vector<int> percents;
    const char* error;  // what the error names, or nothing
};
void PrintTo(const BulkCase& c, std::ostream* out) {
    *out << c.name;
}

class BulkAddTable : public BulkAdd, public ::testing::WithParamInterface<BulkCase> {};

TEST_P(BulkAddTable, AddsInListOrderAndEndsTheRunCleanly) {
    const BulkCase& c = GetParam();
    for (const char* name : c.files) {
        if (std::string(name).starts_with("broken")) {
            test::WriteBytes(Pictures() / name, "BM not a bitmap");
        } else if (std::string(name).starts_with("cut")) {
            test::WriteTestJpeg(Pictures() / name, test::PatternBitmap(64, 48));
            std::filesystem::resize_file(Pictures() / name,
                                         std::filesystem::file_size(Pictures() / name) / 2);
        } else {
            Picture(name, 5, 4);
        }
    }
    onStep_ = c.onStep;
    if (c.select) {
        AddSelected(*c.select);
    } else {
        AddAll();
    }
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(percents_, c.percents);
    EXPECT_TRUE(std::all_of(playing_.begin(), playing_.end(), [](bool p) { return p; }));
    if (c.error) {
        ASSERT_EQ(errors_.size(), 1);
        EXPECT_TRUE(errors_[0].contains(c.error)) << errors_[0].toStdString();
    } else {
        EXPECT_TRUE(errors_.isEmpty()) << errors_.join("\n").toStdString();
    }
    // The run has ended: dialog hidden, gauge at 0, animation stopped, list painting, commands
    // back.
    EXPECT_FALSE(Progress().isVisible());
    EXPECT_EQ(Gauge()->value(), 0);
    EXPECT_FALSE(In<SearchAnimation>(Progress(), "animation")->playing());
    EXPECT_TRUE(Of<ReportListView>("pictureList")->updatesEnabled());
    EXPECT_EQ(ListAndRotationCommands(),
              (std::vector<bool>{true, true, true, true, true, true, true, false, true}));
    EXPECT_EQ(shows_.shown, c.percents.empty() ? 0 : 1);
}

void ClickCancel(BulkAdd& t) {
    t.Click(t.In<QPushButton>(t.Progress(), "cancelButton"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BulkAddTable,
    ::testing::Values(
        BulkCase{"AllOfThree",
                 {"a.bmp", "b.bmp", "c.bmp"},
                 std::nullopt,
                 nullptr,
                 {"a ", "b ", "c "},
                 {50, 100},
                 nullptr},
        BulkCase{"SelectedSecondAndFourth",
                 {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"},
                 std::vector<int>{1, 3},
                 nullptr,
                 {"b C", "d C"},
                 {100},
                 nullptr},
        BulkCase{"CancelDuringTheSecond",
                 {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"},
                 std::nullopt,
                 [](BulkAdd& t, int step) {
                     if (step == 2) {
                         ClickCancel(t);
                     }
                 },
                 {"a ", "b "},
                 {25, 50},
                 nullptr},
        BulkCase{"CancelWhileAddingSelected",
                 {"a.bmp", "b.bmp", "c.bmp", "d.bmp"},
                 std::vector<int>{0, 3},
                 [](BulkAdd& t, int) { ClickCancel(t); },
                 {"a C"},
                 {100},
                 nullptr},
        BulkCase{"CloseBoxCancels",
                 {"a.bmp", "b.bmp", "c.bmp", "d.bmp"},
                 std::nullopt,
                 [](BulkAdd& t, int step) {
                     if (step == 1) {
                         t.Progress().close();
                     }
                 },
                 {"a "},
                 {33},
                 nullptr},
        BulkCase{"FileThatFails",
                 {"a.bmp", "b.bmp", "broken.bmp", "d.bmp"},
                 std::nullopt,
                 nullptr,
                 {"a ", "b "},
                 {33, 66},
                 "broken.bmp"},
        BulkCase{"PartlyDownloadedJpeg",
                 {"a.bmp", "cut.jpg", "d.bmp"},
                 std::nullopt,
                 nullptr,
                 {"a "},
                 {50},
                 "cut.jpg"},
        BulkCase{"NothingSelected", {"a.bmp"}, std::vector<int>{}, nullptr, {}, {}, nullptr},
        BulkCase{"EmptyFolder", {}, std::nullopt, nullptr, {}, {}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulkAdd, SameFolderTwiceAddsEveryPictureTwice) {
    Picture("a.bmp", 3, 3);
    Picture("b.bmp", 3, 3);
    AddAll();
    AddAll();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a ", "b ", "a ", "b "}));
}

// While a run goes on, what changes the list or the rotation waits, a double-click in the file
// list too; browsing and the options dialog do not; closing the main window cancels the run and
// closes it once it has ended.
TEST_F(BulkAdd, CommandsWaitForTheRunAndClosingCancelsIt) {
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp", "d.bmp"}) {
        Picture(name, 3, 3);
    }
    std::vector<bool> during;
    bool optionsUsable = false;
    onStep_ = [&](BulkAdd& t, int step) {
        if (step == 1) {
            during = t.ListAndRotationCommands();
            t.DoubleClickFile("d.bmp");
            t.Click(t.Of<QToolButton>("optionsButton"));
            optionsUsable = t.Options().isVisible() && t.Of<QWidget>("folderList")->isEnabled();
            t.Main().close();
        }
    };
    AddAll();
    EXPECT_EQ(during, std::vector<bool>(9, false));
    EXPECT_TRUE(optionsUsable);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a "}));
    EXPECT_FALSE(Main().isVisible());
}

TEST(SearchAnimation, PlaysEightDifferentFramesOverAndOver) {
    SearchAnimation animation;
    animation.resize(59, 55);
    std::vector<QImage> frames;
    animation.start();
    for (int i = 0; i < SearchAnimation::kFrames + 1; ++i) {
        frames.push_back(animation.grab().toImage());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return animation.frame() == (i + 1) % SearchAnimation::kFrames; }));
    }
    animation.stop();
    EXPECT_FALSE(animation.playing());
    EXPECT_EQ(animation.frame(), 0);
    for (int i = 1; i < SearchAnimation::kFrames; ++i) {
        EXPECT_NE(frames[static_cast<std::size_t>(i)], frames[0]) << "frame " << i;
    }
    EXPECT_EQ(frames[SearchAnimation::kFrames], frames[0]);
}

}  // namespace
}  // namespace lumora
