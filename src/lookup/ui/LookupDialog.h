#pragma once
#include <QDialog>

class RecordEditor;

// What the record list and the search window share: centred on the screen,
// the lookup gradient, filled when shown and emptied when closed, and Escape
// closing the window as Chiudi does.
class LookupDialog : public QDialog
{
    Q_OBJECT
public:
    // The record editor whose archive the window lists and into which the
    // chosen record goes; handed over by whoever opens the window.
    void SetEditor(RecordEditor *editor) { m_editor = editor; }
    RecordEditor *Editor() const { return m_editor; }

    // Makes the window's contents first if they are not made yet.
    void setVisible(bool visible) override;

protected:
    explicit LookupDialog(QWidget *parent = nullptr);

    virtual void FormShow() = 0;
    virtual void FormClose() = 0;

    // The window's boxes, lists and buttons. The derived constructor calls
    // MakeContentsNowOrWhenShown(), which makes them at once unless the
    // window is made while a ContentsWhenShown lives (the start-up instance,
    // never shown); then they are made when the window is first shown.
    virtual void MakeContents() = 0;
    void MakeContentsNowOrWhenShown();

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    // The editor's archive file, trimmed; empty without an editor.
    QString EditorFile() const;

private:
    RecordEditor *m_editor = nullptr;
    bool m_contentsMade = false;
};
