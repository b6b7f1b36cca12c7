#pragma once

#include <QAbstractTableModel>

#include "configurator/model/PictureList.h"
#include "configurator/model/PictureListObserver.h"

namespace lumora {

// The picture list as the window shows it: a row per entry with its name, letter, type and size,
// read from the list when asked, and told of the list's changes as they happen. Nothing of the
// list is copied, so the rows cannot drift from the entries.
class PictureListTableModel : public QAbstractTableModel, private PictureListObserver {
    Q_OBJECT

public:
    enum Column { NameColumn, LetterColumn, TypeColumn, SizeColumn, ColumnCount };

    // Watches `pictures`, which must outlive this model.
    explicit PictureListTableModel(PictureList& pictures, QObject* parent = nullptr);
    ~PictureListTableModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void RowsInserting(std::size_t first, std::size_t count) override;
    void RowsInserted() override;
    void RowRemoving(std::size_t row) override;
    void RowRemoved() override;
    void ListResetting() override;
    void ListReset() override;
    void FieldChanged(std::size_t row, PictureField field) override;

    PictureList& pictures_;
};

}  // namespace lumora
