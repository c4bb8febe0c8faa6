/*
 * Serves a grid from rows held in memory: the table description supplies the columns and the row
 * store the cell texts. Edits go into that store, and data reads them back from it.
 */
#include "output/ui/ExportGridModel.h"

// The table is kept by reference, so it must outlive the model.
ExportGridModel::ExportGridModel(const ExportTables::Table &table, QObject *parent)
    : QAbstractTableModel(parent), m_table(table), m_rows(table)
{
}

void ExportGridModel::SetRows(ExportTables::Rows rows)
{
    // The reset makes attached views drop their old indexes, as the new rows may be fewer.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int ExportGridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows.rowCount(); }

int ExportGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_table.columns.size());
}

QVariant ExportGridModel::data(const QModelIndex &index, int role) const
{
    // EditRole gets the same text, so an editor opens with what the cell shows.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_rows.cell(index.row(), index.column());
}

bool ExportGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Tested here as well as in flags(), because setData can be called without an editor.
    if (!index.isValid() || role != Qt::EditRole || m_table.columns[index.column()].readOnly)
        return false;
    m_rows.setCell(index.row(), index.column(), value.toString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant ExportGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_table.columns.size())
        return m_table.columns[section].header;
    return {};
}

Qt::ItemFlags ExportGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!m_table.columns[index.column()].readOnly)
        f |= Qt::ItemIsEditable;
    return f;
}
