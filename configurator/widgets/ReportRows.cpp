/*
 * Keeps each row as a QStringList in a vector, with the column captions fixed at construction.
 * Reads answer only the display role and give no children under any row; each change is wrapped in
 * the matching model notice (dataChanged, insert, remove or reset) so attached views stay in step.
 */
#include "configurator/widgets/ReportRows.h"

#include <iterator>
#include <utility>

namespace lumora {

ReportRows::ReportRows(QStringList captions, QObject* parent)
    : QAbstractTableModel(parent), captions_(std::move(captions)) {}

// Rows have no children: a tree view asks every row for them.
int ReportRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ReportRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(captions_.size());
}

QVariant ReportRows::data(const QModelIndex& index, int role) const {
    // checkIndex with IndexIsValid refuses an index from another model or out of range, so Text
    // below only gets rows that exist.
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    return Text(index.row(), index.column());
}

QVariant ReportRows::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= captions_.size()) {
        return {};
    }
    return captions_[section];
}

QString ReportRows::Text(int row, int column) const {
    // QStringList::value gives an empty string for a column past the row's end; at() throws for a
    // row that does not exist.
    return rows_.at(static_cast<std::size_t>(row)).value(column);
}

void ReportRows::SetText(int row, int column, const QString& text) {
    QStringList& texts = rows_.at(static_cast<std::size_t>(row));
    // A short row is padded with empty texts up to the column: setting column 3 of a two-text row
    // leaves column 2 empty.
    while (texts.size() <= column) {
        texts.append(QString());
    }
    texts[column] = text;
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

void ReportRows::Append(std::vector<QStringList> rows) {
    if (rows.empty()) {
        return;
    }
    const int first = static_cast<int>(rows_.size());
    // With three rows and two appended, the notice covers rows 3 to 4, the places they take at the
    // end.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()),
                 std::make_move_iterator(rows.end()));
    endInsertRows();
}

void ReportRows::Remove(int row) {
    beginRemoveRows(QModelIndex(), row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void ReportRows::RemoveAll(const std::vector<int>& rows) {
    if (rows.empty()) {
        return;
    }
    beginResetModel();
    std::vector<QStringList> kept;
    kept.reserve(rows_.size());
    auto removed = rows.begin();
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        // One cursor walks the sorted list alongside the rows: with five rows and {1, 3}, rows 0,
        // 2 and 4 are kept.
        if (removed != rows.end() && static_cast<std::size_t>(*removed) == row) {
            ++removed;
        } else {
            kept.push_back(std::move(rows_[row]));
        }
    }
    rows_ = std::move(kept);
    endResetModel();
}

void ReportRows::Clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

}  // namespace lumora
