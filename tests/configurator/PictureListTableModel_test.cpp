// The picture list on screen: the report view over the table model that reads the model's list.
#include "configurator/PictureListTableModel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "configurator/widgets/ReportListView.h"

namespace lumora {
namespace {

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    // Returning false lets every event continue to the viewport; the filter only counts paints.
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// Each k gives a distinct file name "p<k>.x.bmp", so its caption is "p<k>". The three other fields
// fill the remaining columns.
PictureEntry EntryNumber(int k) {
    return {"/pictures/p" + std::to_string(k) + ".x.bmp", "C", "BMP", "0"};
}

class PictureRows : public ::testing::Test {
public:
    // The view is sized and shown so it gets exposed and its paints can be counted.
    PictureRows() {
        list.resize(337, 217);
        list.show();
    }

    std::vector<QString> Captions() const {
        std::vector<QString> captions;
        for (int row = 0; row < list.rowCount(); ++row) {
            captions.push_back(list.caption(row));
        }
        return captions;
    }

    PictureList pictures;
    // Members are constructed in declaration order: the list exists before the table model that
    // reads it, and the model exists before the view over it.
    PictureListTableModel rows{pictures};
    // These four widths set the view's four columns.
    ReportListView list{rows, {151, 33, 45, 88}};
};

TEST_F(PictureRows, ShowsEveryEntryAndRepaintsOncePerBatch) {
    EXPECT_EQ(list.columnWidth(0), 151);
    EXPECT_EQ(list.columnWidth(3), 88);
    EXPECT_FALSE(list.isSortingEnabled());
    EXPECT_EQ(list.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(rows.headerData(1, Qt::Horizontal).toString(), "Атр.");
    EXPECT_EQ(rows.headerData(3, Qt::Horizontal).toString(), "Размер");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));

    PaintCounter counter;
    list.viewport()->installEventFilter(&counter);
    // Between beginUpdate and endUpdate no paint happens, even though events run after each batch
    // of 10. endUpdate then gives exactly one paint.
    list.beginUpdate();
    for (int i = 0; i < 50; i += 10) {
        for (int k = i; k < i + 10; ++k) {
            pictures.Append(EntryNumber(k));
        }
        QApplication::processEvents();  // a bulk add lets messages run between batches
    }
    EXPECT_EQ(counter.paints, 0);
    list.endUpdate();
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
    EXPECT_FALSE(list.updating());

    // The name is the file's up to its first ".".
    EXPECT_EQ(list.rowCount(), 50);
    EXPECT_EQ(list.caption(7), "p7");
    EXPECT_EQ(list.subItem(7, 0), "C");
    EXPECT_EQ(list.subItem(7, 1), "BMP");
    EXPECT_EQ(list.subItem(7, 2), "0");
    // SetLetter changes column 0 of each listed row (7 and 9), and SetSizeText changes column 2 of
    // one row.
    pictures.SetLetter({7, 9}, "S");
    pictures.SetSizeText(7, "800x600");
    EXPECT_EQ(list.subItem(7, 0), "S");
    EXPECT_EQ(list.subItem(9, 0), "S");
    EXPECT_EQ(list.subItem(8, 0), "C");
    EXPECT_EQ(list.subItem(7, 2), "800x600");
}

// Rows go as the entries go; several at once with one notice, however many.
TEST_F(PictureRows, RowsFollowRemovalsAndSelectionIsKeptByRow) {
    for (int k = 0; k < 50; ++k) {
        pictures.Append(EntryNumber(k));
    }
    // Both calls leave rows selected, so the selection is {2, 9}. Removing row 2 drops its
    // selection and shifts row 9 to 8.
    list.selectRow(9);
    list.selectRow(2);
    EXPECT_EQ(list.selectedRows(), (std::vector<int>{2, 9}));
    EXPECT_EQ(list.firstSelectedRow(), 2);
    pictures.RemoveAt(2);
    EXPECT_EQ(list.rowCount(), 49);
    EXPECT_EQ(list.caption(2), "p3");
    EXPECT_EQ(list.selectedRows(), (std::vector<int>{8}));

    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy removals(&rows, &QAbstractItemModel::rowsRemoved);
    // The indices refer to rows before removal. From p0, p1, p3…p49 (49 rows), removing p0, p3 and
    // p49 leaves 46 rows: p1, p4…p48. The model sends one reset and no rowsRemoved.
    pictures.RemoveRows({0, 2, 48});
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(removals.count(), 0);
    EXPECT_EQ(list.rowCount(), 46);
    EXPECT_EQ(list.caption(0), "p1");
    EXPECT_EQ(list.caption(1), "p4");
    EXPECT_EQ(list.caption(45), "p48");

    // Replace, assigning a new list and Clear each add one reset, making 4 with the one above.
    // Append adds none.
    pictures.Replace({EntryNumber(70), EntryNumber(71)});
    EXPECT_EQ(Captions(), (std::vector<QString>{"p70", "p71"}));
    pictures = PictureList();
    EXPECT_EQ(list.rowCount(), 0);
    pictures.Append(EntryNumber(5));
    pictures.Clear();
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(resets.count(), 4);
}

// A refused change tells the view nothing, and a list copied away takes no view with it.
TEST_F(PictureRows, RefusedChangesAndCopiesLeaveTheRowsAlone) {
    pictures.Append(EntryNumber(1));
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    // An out-of-range index throws and sends no reset, even though 0 is valid. An empty removal
    // sends none either.
    EXPECT_ANY_THROW(pictures.RemoveRows({0, 3}));
    EXPECT_ANY_THROW(pictures.SetLetter({4}, "N"));
    pictures.RemoveRows({});
    EXPECT_EQ(resets.count(), 0);
    // The copy carries no link to the table model, so changing it leaves the view's single row as
    // it was.
    PictureList copy = pictures;
    copy.Append(EntryNumber(2));
    copy.Clear();
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.caption(0), "p1");
}

}  // namespace
}  // namespace lumora
