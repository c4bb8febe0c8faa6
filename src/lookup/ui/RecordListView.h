#pragma once
#include "lookup/ListLine.h"

#include <QAbstractListModel>
#include <QListView>

// The lines of a record list as a model: the texts in list order and the
// record number behind each, nothing else. The view asks for the few lines
// it shows; no item object exists per line.
class RecordListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    // Item data role that holds the record number behind a line.
    static constexpr int RecordRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;

    // Takes the lines (already in list order) in place of the current ones.
    void SetLines(QList<ListLine> lines);
    const QList<ListLine> &Lines() const { return m_lines; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<ListLine> m_lines;
};

// The list of summary lines: one column of lines of equal height, each as
// wide as ItemWidth so the long ones scroll sideways, one line selectable at
// a time. Rows are addressed by number as in a plain list widget.
class RecordListView : public QListView
{
    Q_OBJECT
public:
    // Width of every line: wider than the list, so long lines scroll.
    static constexpr int ItemWidth = 1600;

    explicit RecordListView(QWidget *parent = nullptr);

    RecordListModel *LineModel() const { return m_model; }

    // Replaces the lines; no line is current afterwards.
    void SetLines(QList<ListLine> lines);
    void Clear() { SetLines({}); }

    int count() const;
    // The text and the record number of a row (empty / 0 outside the list).
    QString text(int row) const;
    int record(int row) const;

    // The current row (-1 for none); setting it also selects that line
    // alone, -1 leaves no line current or selected.
    int currentRow() const;
    void setCurrentRow(int row);
    // Whether a line is current and selected.
    bool hasChosenLine() const;
    // Where a row lies in the viewport.
    QRect rowRect(int row) const;
    // Scrolls so that the row shows.
    void scrollToRow(int row);

private:
    RecordListModel *m_model;
};
