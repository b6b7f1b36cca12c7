#include "configurator/widgets/ReportListView.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QUrl>
#include <algorithm>

#include "configurator/widgets/FocusMark.h"

namespace lumora {

namespace {

// Draws the cell's text on one line, cut with an ellipsis when too long, on the highlight when
// selected, then the cell's right and bottom grid lines. The style's item drawing lays each text
// out three times over (size, cut, draw), which made repainting a full list cost more than the
// pictures' headers of a bulk add; one cut and one draw keep the same look.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QRect cell = option.rect;
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QPalette::ColorGroup group =
            !option.state.testFlag(QStyle::State_Enabled) ? QPalette::Disabled
            : option.state.testFlag(QStyle::State_Active) ? QPalette::Active
                                                          : QPalette::Inactive;
        if (selected) {
            painter->fillRect(cell, option.palette.brush(group, QPalette::Highlight));
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.isEmpty()) {
            const QRect textRect = cell.adjusted(kTextMargin, 0, -kTextMargin, 0);
            const QFontMetrics metrics(option.font);
            painter->setFont(option.font);
            painter->setPen(
                option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
            const int baseline =
                textRect.top() + (textRect.height() - metrics.height()) / 2 + metrics.ascent();
            painter->drawText(QPoint(textRect.left(), baseline),
                              metrics.elidedText(text, Qt::ElideRight, textRect.width()));
        }
        // The grid as one-pixel fills: a pen line goes through the stroker, for every cell.
        const QColor grid(0x40, 0x40, 0x40);
        painter->fillRect(QRect(cell.right(), cell.top(), 1, cell.height()), grid);
        painter->fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), grid);
    }

private:
    // The space the style leaves on each side of an item's text.
    static constexpr int kTextMargin = 3;
};

}  // namespace

ReportListView::ReportListView(QAbstractItemModel& rows, const std::vector<int>& columnWidths,
                               QWidget* parent)
    : QTreeView(parent), rows_(rows) {
    setModel(&rows_);
    for (int i = 0; i < static_cast<int>(columnWidths.size()); ++i) {
        setColumnWidth(i, columnWidths[static_cast<std::size_t>(i)]);
    }
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    setItemDelegate(new GridDelegate(this));
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(false);
}

void ReportListView::fitCaptions(int giver) {
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header());
    const QFontMetrics metrics(header()->font());
    for (int i = 0; i < rows_.columnCount(); ++i) {
        const QString text = rows_.headerData(i, Qt::Horizontal).toString();
        const int needed = metrics.horizontalAdvance(text) + 2 * margin + 2;
        if (i != giver && needed > columnWidth(i)) {
            setColumnWidth(giver, columnWidth(giver) - (needed - columnWidth(i)));
            setColumnWidth(i, needed);
        }
    }
}

QString ReportListView::caption(int row) const {
    return rows_.index(row, 0).data().toString();
}

QString ReportListView::subItem(int row, int k) const {
    return rows_.index(row, k + 1).data().toString();
}

// From the selection's ranges: asking every row would cost a search per row.
std::vector<int> ReportListView::selectedRows() const {
    std::vector<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        if (range.parent().isValid()) {
            continue;
        }
        for (int row = range.top(); row <= range.bottom(); ++row) {
            rows.push_back(row);
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int ReportListView::firstSelectedRow() const {
    int first = -1;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        if (!range.parent().isValid() && (first < 0 || range.top() < first)) {
            first = range.top();
        }
    }
    return first;
}

void ReportListView::selectRow(int row) {
    selectionModel()->select(rows_.index(row, 0),
                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QRect ReportListView::rowRect(int row) const {
    return visualRect(rows_.index(row, 0)) | visualRect(rows_.index(row, rows_.columnCount() - 1));
}

namespace {

// The local files a drag carries, as the file system spells their paths; none for anything else.
std::vector<std::string> LocalFilesOf(const QMimeData* data) {
    std::vector<std::string> paths;
    if (data == nullptr || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
        }
    }
    return paths;
}

}  // namespace

// The row the keys act on is framed as a whole, in the list's text colour, over the style's own
// mark.
void ReportListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QTreeView::drawRow(painter, option, index);
    if ((hasFocus() || viewport()->hasFocus()) && currentIndex().isValid() &&
        currentIndex().row() == index.row()) {
        PaintFocusMark(*painter, option.rect, option.palette.color(QPalette::Text));
    }
}

void ReportListView::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalFilesOf(event->mimeData()).empty()) {
        event->acceptProposedAction();
    }
}

void ReportListView::dragMoveEvent(QDragMoveEvent* event) {
    if (!LocalFilesOf(event->mimeData()).empty()) {
        event->acceptProposedAction();
    }
}

void ReportListView::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths = LocalFilesOf(event->mimeData());
    if (paths.empty()) {
        return;
    }
    event->acceptProposedAction();
    emit filesDropped(paths);
}

void ReportListView::reset() {
    QTreeView::reset();
    viewport()->update();
}

void ReportListView::beginUpdate() {
    if (updateDepth_++ == 0) {
        setUpdatesEnabled(false);
    }
}

void ReportListView::endUpdate() {
    if (updateDepth_ > 0 && --updateDepth_ == 0) {
        setUpdatesEnabled(true);
        viewport()->update();
    }
}

}  // namespace lumora
