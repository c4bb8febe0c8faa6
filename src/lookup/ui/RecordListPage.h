#pragma once
#include "lookup/ListLine.h"
#include "lookup/ui/RecordListView.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

class QLabel;
class RecordEditor;
class QLineEdit;
class QPushButton;

// The page that shows summary lines: the central panel of the record list
// window and the result page of the search window (same controls, same
// places). It holds the find state of one showing and runs the find step and
// the record loader for its window.
class RecordListPage : public QWidget
{
    Q_OBJECT
public:
    // Item data role that holds the record number behind a line.
    static constexpr int RecordRole = RecordListModel::RecordRole;
    // Width of every list item: wider than the list, so long lines scroll.
    static constexpr int ItemWidth = RecordListView::ItemWidth;

    RecordListPage(QWidget *parent, const QString &bannerTitle, QColor border);

    QLabel *imgLogo;
    QLabel *icoIstruzioni;
    QLabel *imgLente;
    QLineEdit *txtTrova;
    QPushButton *btnTrova;
    RecordListView *lstRecords;
    QLabel *lblRigo03;
    QPushButton *btnChiudi;
    QPushButton *btnStampa;

    // The last find text (a..z lower-cased), to tell a repeated find from a
    // new one. Empty at every showing.
    QString lastFind;

    // Replaces the list's lines with these (already in list order), each
    // keeping its record number; no line is current afterwards.
    void Fill(QList<ListLine> lines);
    void Clear();
    // The texts of the lines in list order.
    QStringList Lines() const;

    // The "Trova" step on the list with the text of txtTrova; an empty list
    // gets a plain message box.
    void Find();

    // The record loader: the selected line's record goes into the record
    // editor with its number. Nothing is loaded when no line is selected, when
    // callerAccepted is false or without an editor. A record changed since the
    // list was filled is loaded as it is now, and the user is told; a record
    // deleted since, a line no record gives any more, and a failure to read
    // load nothing and are told.
    void LoadChosen(RecordEditor *editor, bool callerAccepted);

signals:
    void listDoubleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
