#pragma once

#include <QAbstractItemModel>
#include <QRect>
#include <QTreeView>
#include <string>
#include <vector>

namespace lumora {

// A report-style list view of a flat table model: one row per item, a caption and sub-items in
// columns, grid lines, whole-row multi-selection, no editing and no sorting. Changes of many rows
// can be made in a batch update that repaints the list once at its end.
class ReportListView : public QTreeView {
    Q_OBJECT

public:
    // Shows `rows` (the view does not own it) in columns of the given widths.
    ReportListView(QAbstractItemModel& rows, const std::vector<int>& columnWidths,
                   QWidget* parent = nullptr);

    // Widens each column too narrow for its caption, taking the room from column `giver`, so
    // that the list keeps its width: a caption may be longer in another language than the width
    // the columns were designed for.
    void fitCaptions(int giver);

    int rowCount() const { return rows_.rowCount(); }
    QString caption(int row) const;
    // Sub-item k is column k + 1.
    QString subItem(int row, int k) const;
    // Selected rows in list order.
    std::vector<int> selectedRows() const;
    // The selected row with the lowest index; -1 when none is selected.
    int firstSelectedRow() const;
    // Adds the row to the selection, as a Ctrl+click would.
    void selectRow(int row);
    // Where the row is shown, in the viewport's coordinates.
    QRect rowRect(int row) const;

    // Batch updates nest; the list repaints once when the outermost one ends.
    void beginUpdate();
    void endUpdate();
    bool updating() const { return updateDepth_ > 0; }

    // A change of many rows at once (removed, cleared, loaded) repaints at once: left to the
    // delayed layout, the repaint would wait a further turn of the event loop.
    void reset() override;

signals:
    // Files or folders dropped on the list from a file manager, as the file system spells them.
    void filesDropped(const std::vector<std::string>& paths);

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    // Takes drops of local files and folders, and nothing else: the rows cannot be dragged.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QAbstractItemModel& rows_;
    int updateDepth_ = 0;
};

}  // namespace lumora
