/*
 * Shows the lobby's tables to a Qt view. Model row r is table r + 1, and the columns follow the
 * Column enum. Text, colours, status background, tooltip and alignment are all read from Lobby on
 * each data() call, so the model holds no copy of the rows. The lobby's tableChanged signal
 * becomes a dataChanged over that one row. headerData gives each column a caption and, under
 * ControlNameRole, a control name.
 */
#include "lobby/table_list_model.h"

#include "lobby/lobby.h"

#include <QBrush>
#include <QColor>

namespace kobanza {

namespace {

// Plain gives an empty QVariant, so the view keeps its default text colour.
QVariant colourOf(LabelColour c)
{
    switch (c) {
    case LabelColour::Red:
        return QBrush(QColor(Qt::red));
    case LabelColour::Blue:
        return QBrush(QColor(Qt::blue));
    case LabelColour::Black:
        return QBrush(QColor(Qt::black));
    case LabelColour::Plain:
        break;
    }
    return {};
}

} // namespace

TableListModel::TableListModel(const Lobby &lobby, QObject *parent)
    : QAbstractTableModel(parent)
    , m_lobby(lobby)
{
    connect(&lobby, &Lobby::tableChanged, this, &TableListModel::tableChanged);
}

int TableListModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows, and every row is a table.
    return parent.isValid() ? 0 : m_lobby.tableCount();
}

int TableListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TableListModel::data(const QModelIndex &index, int role) const
{
    // Rejects rows past the current table count, so Lobby::table is never asked for a table it
    // does not have.
    if (!index.isValid() || index.row() >= m_lobby.tableCount())
        return {};
    // Model rows are 0-based and lobby tables 1-based, so row 0 is table 1.
    const TableRow &row = m_lobby.table(index.row() + 1);
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case TableNo:
            return row.number;
        case Status:
            return row.status;
        case First:
            return row.firstLabel;
        case Second:
            return row.secondLabel;
        case Spectators:
            return row.spectators;
        case Moves:
            return row.moves;
        default:
            return {};
        }
    }
    if (role == Qt::ForegroundRole) {
        if (index.column() == First)
            return colourOf(row.firstColour);
        if (index.column() == Second)
            return colourOf(row.secondColour);
        return {};
    }
    // Only the status cell gets a background: yellow or red for the member's own table, as set in
    // StatusColour.
    if (role == Qt::BackgroundRole && index.column() == Status) {
        if (row.statusColour == StatusColour::Yellow)
            return QBrush(QColor(255, 255, 0));
        if (row.statusColour == StatusColour::Red)
            return QBrush(QColor(255, 0, 0));
        return {};
    }
    if (role == Qt::ToolTipRole && index.column() == Status) {
        const QString tip = m_lobby.tableToolTip(index.row() + 1);
        // An empty tip becomes a null QVariant, so the view shows no tooltip at all rather than an
        // empty one.
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    if (role == Qt::TextAlignmentRole && (index.column() == TableNo || index.column() == Status ||
                                          index.column() == Spectators || index.column() == Moves))
        return int(Qt::AlignCenter);
    return {};
}

QVariant TableListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    // Both arrays are indexed by Column, so their order must follow the enum and each must hold
    // ColumnCount entries.
    static const char16_t *const kHeaders[] = {u"番号", u"状態", u"対局者", u"相手", u"観戦", u"手数"};
    static const char *const kNames[] = {"lbltableno", "cmdch", "lblcha", "lblchb", "lblkansensuu", "lbltesuu"};
    if (section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromUtf16(kHeaders[section]);
    if (role == ControlNameRole)
        return QString::fromLatin1(kNames[section]);
    return {};
}

void TableListModel::tableChanged(int table)
{
    // Table t is row t - 1, and columns 0 through ColumnCount - 1 cover the whole row.
    emit dataChanged(index(table - 1, 0), index(table - 1, ColumnCount - 1));
}

} // namespace kobanza
