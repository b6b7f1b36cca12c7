/*
 * Presents a PictureList to Qt views as a four-column table. The model registers as the list's
 * observer for its whole lifetime, and the list calls the begin and end hooks around each insert,
 * removal and reset. This keeps views in step with the list. Cell text is read from the entries
 * only when a view asks for it.
 */
#include "configurator/PictureListTableModel.h"

#include <array>

#include "configurator/QtText.h"
#include "configurator/model/EntryRules.h"

namespace lumora {

namespace {

// The columns' captions; the second column holds the placement letter.
constexpr std::array<const char*, PictureListTableModel::ColumnCount> kCaptions{
    QT_TRANSLATE_NOOP("lumora::PictureListTableModel", "Имя"),
    QT_TRANSLATE_NOOP("lumora::PictureListTableModel", "Атр."),
    QT_TRANSLATE_NOOP("lumora::PictureListTableModel", "Тип"),
    QT_TRANSLATE_NOOP("lumora::PictureListTableModel", "Размер")};

// Turns a list position into Qt's int row index; it serves for counts and bounds alike.
int RowIndex(std::size_t row) {
    return static_cast<int>(row);
}

}  // namespace

PictureListTableModel::PictureListTableModel(PictureList& pictures, QObject* parent)
    : QAbstractTableModel(parent), pictures_(pictures) {
    // Becoming the observer is how list changes reach attached views; the destructor clears it so
    // the list stops calling this model.
    pictures_.SetObserver(this);
}

PictureListTableModel::~PictureListTableModel() {
    pictures_.SetObserver(nullptr);
}

// Rows have no children: a tree view asks every row for them.
int PictureListTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : RowIndex(pictures_.Size());
}

int PictureListTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// The name is made from the path when it is painted: only the shown rows pay for it.
QVariant PictureListTableModel::data(const QModelIndex& index, int role) const {
    // Only display text is served; other roles and invalid indexes get an empty QVariant, which
    // views read as no value.
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const PictureEntry& entry = pictures_.At(static_cast<std::size_t>(index.row()));
    switch (index.column()) {
        case NameColumn:
            return ToQString(CaptionFor(entry.path));
        case LetterColumn:
            return ToQString(entry.letter);
        case TypeColumn:
            return ToQString(entry.typeText);
        case SizeColumn:
            return ToQString(entry.sizeText);
        default:
            return {};
    }
}

QVariant PictureListTableModel::headerData(int section, Qt::Orientation orientation,
                                           int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount) {
        return {};
    }
    // The captions are marked with this class's context, so tr finds their translations here at
    // call time.
    return tr(kCaptions[static_cast<std::size_t>(section)]);
}

void PictureListTableModel::RowsInserting(std::size_t first, std::size_t count) {
    // The range is inclusive: inserting 3 rows at 5 announces rows 5 to 7.
    beginInsertRows(QModelIndex(), RowIndex(first), RowIndex(first + count) - 1);
}

void PictureListTableModel::RowsInserted() {
    endInsertRows();
}

void PictureListTableModel::RowRemoving(std::size_t row) {
    beginRemoveRows(QModelIndex(), RowIndex(row), RowIndex(row));
}

void PictureListTableModel::RowRemoved() {
    endRemoveRows();
}

void PictureListTableModel::ListResetting() {
    beginResetModel();
}

void PictureListTableModel::ListReset() {
    endResetModel();
}

void PictureListTableModel::FieldChanged(std::size_t row, PictureField field) {
    // Any field other than the letter maps to the size column; a letter change on row 2 repaints
    // only cell (2, LetterColumn).
    const QModelIndex changed =
        index(RowIndex(row), field == PictureField::Letter ? LetterColumn : SizeColumn);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

}  // namespace lumora
