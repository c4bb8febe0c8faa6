#pragma once
#include "widgets/LaterContents.h"

class PictureButton;
class QLabel;
class QLineEdit;
class QPushButton;

// Checks an Italian tax code: its length and its check character. Opened by
// the record editor with the record's tax code in txtCodFisc; it changes
// nothing and hands nothing back.
class TfrmCodFisc : public LaterContentsDialog
{
    Q_OBJECT
public:
    explicit TfrmCodFisc(QWidget *parent = nullptr);

    QLineEdit *txtCodFisc;
    PictureButton *imgLogo;
    QLabel *lblTitolo;
    QWidget *shpCodFisc;
    QPushButton *btnControlla;
    QPushButton *btnChiudi;

public slots:
    void FormShow();
    void txtCodFiscTyping();
    // True when the key was Enter (handled here).
    bool txtCodFiscKeyDown(int key);
    void btnControllaClick();
    void btnChiudiClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void MakeContents() override;
    void FormCreate();
};

extern TfrmCodFisc *frmCodFisc;
