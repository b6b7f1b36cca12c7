#pragma once

#include <QRect>
#include <QStringList>
#include <QTreeView>
#include <vector>

#include "configurator/widgets/ReportRows.h"

namespace lumora {

struct ReportColumn {
    QString caption;
    int width;
};

// A report-style list view: one row per item, a caption and sub-items in columns, grid lines,
// whole-row multi-selection, no editing and no sorting. Rows can be added in a batch update that
// repaints the list once at its end.
class ReportListView : public QTreeView {
    Q_OBJECT

public:
    ReportListView(const std::vector<ReportColumn>& columns, QWidget* parent = nullptr);

    int RowCount() const { return rows_->rowCount(); }
    void SetSubItem(int row, int k, const QString& text);
    // Appends rows of caption and sub-items at once.
    void AddRows(std::vector<QStringList> rows);
    void RemoveRow(int row);
    // Removes the rows (in list order) in one pass, however many: no repaint or notice per row.
    void RemoveRows(const std::vector<int>& rows);
    void Clear();
    QString Caption(int row) const;
    // Sub-item k is column k + 1.
    QString SubItem(int row, int k) const;
    // Selected rows in list order.
    std::vector<int> SelectedRows() const;
    // The selected row with the lowest index; -1 when none is selected.
    int FirstSelectedRow() const;
    // Adds the row to the selection, as a Ctrl+click would.
    void SelectRow(int row);
    // Where the row is shown, in the viewport's coordinates.
    QRect RowRect(int row) const;

    // Batch updates nest; the list repaints once when the outermost one ends.
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return updateDepth_ > 0; }

private:
    ReportRows* rows_;
    int updateDepth_ = 0;
};

}  // namespace lumora
