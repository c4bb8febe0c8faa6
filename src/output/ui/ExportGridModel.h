#pragma once
#include "output/ExportTables.h"

#include <QAbstractTableModel>

// The rows of an export window's grid, kept as the archive's bytes (see
// ExportTables::Rows); a cell becomes a string only when the view asks for
// it. Cells of read-only columns refuse edits; edits of the others change
// only these rows, never the archive.
class ExportGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ExportGridModel(const ExportTables::Table &table, QObject *parent = nullptr);

    void SetRows(ExportTables::Rows rows);
    const ExportTables::Rows &Store() const { return m_rows; }
    // Every row as strings (a copy, one string per cell).
    QList<QStringList> Rows() const { return m_rows.toStringLists(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    const ExportTables::Table &m_table;
    ExportTables::Rows m_rows;
};
