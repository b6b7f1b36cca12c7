// Editing the picture list: placement buttons, removing and clearing, through clicks and keys.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>

#include "configurator/model/EntryRules.h"
#include "configurator/widgets/ReportListView.h"
#include "tests/configurator/LumosetTest.h"

namespace lumora {
namespace {

// Eight pictures p0 .. p7: p0 .. p6 placed "B" (the start options), p7 with an empty letter (added
// after a fixed placement was accepted and "Лучший вид" chosen without accepting).
class EditingEntries : public test::LumosetTest {
public:
    // Pictures are added by double-click; the options change only before the last one, so p0 .. p6
    // get "B" and only p7 the empty letter.
    void SetUp() override {
        StartProgram();
        for (int i = 0; i < 8; ++i) {
            if (i == 7) {
                Click(Of<QToolButton>("optionsButton"));
                Click(Opt<QRadioButton>("alwaysTile"));
                Click(Opt<QToolButton>("acceptButton"));
                // "Лучший вид" is clicked without accepting, which leaves the new entry's letter
                // empty.
                Click(Opt<QRadioButton>("bestFit"));
            }
            const std::string name = "p" + std::to_string(i) + ".bmp";
            // Widths 4 + i give each picture its own size, 4 to 11 pixels wide.
            Picture(name, 4 + i, 4);
            DoubleClickFile(name);
        }
        // Stops the case here if a double-click added nothing, so no case runs on a short list.
        ASSERT_EQ(Rows(), 8);
    }

    ReportListView* List() { return Of<ReportListView>("pictureList"); }
    // Clicks the rows as a user does: the first plainly, the others with Ctrl held.
    void SelectRows(const std::vector<int>& rows) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // A plain click replaces the selection and each Ctrl click adds to it; the last row
            // clicked is the current one.
            ClickRow(rows[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        }
    }
    void ClickRow(int row, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        // Scrolls first so the row's centre lies in the viewport; a row out of view would not be
        // hit.
        List()->scrollTo(List()->model()->index(row, 0));
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, keys, List()->rowRect(row).center());
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        // Focus first, or the key would not reach the list.
        List()->setFocus();
        QTest::keyClick(List(), key, keys);
    }
    // "caption letter" per row; every row must still match its entry's path.
    std::vector<std::string> Shown() {
        std::vector<std::string> shown;
        EXPECT_EQ(static_cast<std::size_t>(Rows()), Paths().size());
        for (int i = 0; i < Rows(); ++i) {
            const QStringList row = Row(i);
            // Compares each caption with the one made from the same index's path, so rows and
            // entries out of step fail here.
            EXPECT_EQ(row[0].toStdString(), CaptionFor(Paths()[static_cast<std::size_t>(i)]));
            shown.push_back(row[0].toStdString() + " " + row[1].toStdString());
        }
        return shown;
    }
    std::string ButtonDown() {
        std::string down;
        // Joins the names of the checked buttons: "" means none is down, one name means only that
        // one, and two down would match no case.
        for (const char* name : {"centerButton", "tileButton", "stretchButton", "bestButton"}) {
            if (Of<QPushButton>(name)->isChecked()) {
                down += name;
            }
        }
        return down;
    }
};

struct EditCase {
    const char* name;
    std::function<void(EditingEntries&)> act;
    std::vector<std::string> shown;
    const char* buttonDown;
};
void PrintTo(const EditCase& c, std::ostream* out) {
    *out << c.name;
}

class EditingEntriesTable : public EditingEntries,
                            public ::testing::WithParamInterface<EditCase> {};

// Each case acts, then checks that no error was shown, the rows, and the placement button left
// down.
TEST_P(EditingEntriesTable, ChangesExactlyWhatItShould) {
    const EditCase& c = GetParam();
    c.act(*this);
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("\n").toStdString();
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(ButtonDown(), c.buttonDown);
}

// The list as SetUp leaves it, with p7's letter empty.
const std::vector<std::string> kUntouched{"p0 B", "p1 B", "p2 B", "p3 B",
                                          "p4 B", "p5 B", "p6 B", "p7 "};

INSTANTIATE_TEST_SUITE_P(
    Cases, EditingEntriesTable,
    ::testing::Values(EditCase{"NothingSelectedStretch",
                               [](EditingEntries& t) {
                                   // With no row selected the button changes no entry and does not
                                   // stay down.
                                   t.Click(t.Of<QPushButton>("stretchButton"));
                               },
                               kUntouched, ""},
                      EditCase{"ThreeSelectedStretch",
                               [](EditingEntries& t) {
                                   t.SelectRows({0, 2, 5});
                                   t.Click(t.Of<QPushButton>("stretchButton"));
                               },
                               {"p0 S", "p1 B", "p2 S", "p3 B", "p4 B", "p5 S", "p6 B", "p7 "},
                               "stretchButton"},
                      EditCase{"CentreAlreadyDownAppliesAgainAndComesUp",
                               [](EditingEntries& t) {
                                   // The first click sets "C" on p1 and on p7; the second, with
                                   // the button already down, sets "C" again and lets it come up.
                                   t.SelectRows({1, 7});
                                   t.Click(t.Of<QPushButton>("centerButton"));
                                   t.Click(t.Of<QPushButton>("centerButton"));
                               },
                               {"p0 B", "p1 C", "p2 B", "p3 B", "p4 B", "p5 B", "p6 B", "p7 C"},
                               ""},
                      EditCase{"ClickShowsTheLetterAndAnEmptyOneKeepsTheButtons",
                               [](EditingEntries& t) {
                                   t.ClickRow(3);
                                   // Row 3 puts «Лучший вид» down; p7's empty letter leaves it
                                   // down.
                                   t.ClickRow(7);
                               },
                               kUntouched, "bestButton"},
                      EditCase{"DelRemovesTheLowerOfTwo",
                               [](EditingEntries& t) {
                                   // Row 5 then row 3 are selected; plain Del takes out p3 only,
                                   // the row clicked last, and the other five rows keep their
                                   // order.
                                   t.SelectRows({5, 3});
                                   t.Key(Qt::Key_Delete);
                               },
                               {"p0 B", "p1 B", "p2 B", "p4 B", "p5 B", "p6 B", "p7 "},
                               "bestButton"},
                      EditCase{"ShiftDelRemovesAllSelected",
                               [](EditingEntries& t) {
                                   t.SelectRows({1, 4, 6});
                                   // Shift+Del removes p1, p4 and p6 together, leaving five rows.
                                   t.Key(Qt::Key_Delete, Qt::ShiftModifier);
                               },
                               {"p0 B", "p2 B", "p3 B", "p5 B", "p7 "},
                               "bestButton"},
                      EditCase{"DelWithNothingSelected",
                               [](EditingEntries& t) { t.Key(Qt::Key_Delete); }, kUntouched, ""},
                      EditCase{"ChangePathDoesNothing",
                               [](EditingEntries& t) {
                                   t.SelectRows({2});
                                   QAction* changePath = t.Of<QAction>("changePath");
                                   // The command is disabled; triggering it anyway must still
                                   // leave every entry as it was.
                                   EXPECT_FALSE(changePath->isEnabled());
                                   changePath->trigger();
                               },
                               kUntouched, "bestButton"},
                      EditCase{"ClearEmptiesTheList",
                               [](EditingEntries& t) {
                                   t.SelectRows({2});
                                   // Clearing removes all rows whatever is selected; the button
                                   // from selecting p2 stays down.
                                   t.Click(t.Of<QToolButton>("clearButton"));
                               },
                               {},
                               "bestButton"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditingEntries, ClearingResetsTheTitleEvenOfAnEmptyList) {
    // The list is already empty here; the second clear must still reset the title set by hand.
    Click(Of<QToolButton>("clearButton"));
    Main().setWindowTitle(LUMORA_APPLICATION_TITLE " :: a.iml");
    Click(Of<QToolButton>("clearButton"));
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(Main().windowTitle(), LUMORA_APPLICATION_TITLE " :: Без названия.iml");
}

}  // namespace
}  // namespace lumora
