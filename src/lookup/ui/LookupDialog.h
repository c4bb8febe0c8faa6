#pragma once
#include "widgets/LaterContents.h"

class RecordEditor;

// What the record list and the search window share: centred on the screen,
// the lookup gradient, filled when shown and emptied when closed, and Escape
// closing the window as Chiudi does.
class LookupDialog : public LaterContentsDialog
{
    Q_OBJECT
public:
    // The record editor whose archive the window lists and into which the
    // chosen record goes; handed over by whoever opens the window.
    void SetEditor(RecordEditor *editor) { m_editor = editor; }
    RecordEditor *Editor() const { return m_editor; }

protected:
    explicit LookupDialog(QWidget *parent = nullptr);

    virtual void FormShow() = 0;
    virtual void FormClose() = 0;

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    // The editor's archive file, trimmed; empty without an editor.
    QString EditorFile() const;

private:
    RecordEditor *m_editor = nullptr;
};
