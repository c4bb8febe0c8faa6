#pragma once
#include <QDialog>

// What the record list and the search window share: centred on the screen,
// the lookup gradient, filled when shown and emptied when closed, and no way
// out through Escape (Chiudi is the only one).
class LookupDialog : public QDialog
{
    Q_OBJECT
protected:
    explicit LookupDialog(QWidget *parent = nullptr);

    virtual void FormShow() = 0;
    virtual void FormClose() = 0;

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
