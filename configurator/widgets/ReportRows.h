#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

namespace lumora {

// The rows a ReportListView shows, as texts: a caption and sub-items per row, one column each, a
// flat table. Rows are kept as string lists and handed out as they are: a row costs no item
// object and no variant per cell, which counts when a bulk add or a loaded list makes thousands.
class ReportRows : public QAbstractTableModel {
    Q_OBJECT

public:
    ReportRows(QStringList captions, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The row's text in the column; empty where the row holds fewer texts.
    QString Text(int row, int column) const;
    void SetText(int row, int column, const QString& text);
    void Append(std::vector<QStringList> rows);
    void Remove(int row);
    // Removes the rows (ascending, no repeats) in one pass, with one notice however many there
    // are: a removal notice per row would cost the view a pass over its rows each time.
    void RemoveAll(const std::vector<int>& rows);
    void Clear();

private:
    QStringList captions_;
    std::vector<QStringList> rows_;
};

}  // namespace lumora
