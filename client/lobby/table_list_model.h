#pragma once

#include <QAbstractTableModel>

namespace kobanza {

class Lobby;

// The lobby's tables as rows of a list: one column per label of a table
// line. A changed table repaints only its own row.
class TableListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { TableNo, Status, First, Second, Spectators, Moves, ColumnCount };
    // The control name of each column ("lbltableno", "cmdch", ...).
    static constexpr int ControlNameRole = Qt::UserRole + 1;

    explicit TableListModel(const Lobby &lobby, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void tableChanged(int table);

    const Lobby &m_lobby;
};

} // namespace kobanza
