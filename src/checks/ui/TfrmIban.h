#pragma once
#include "widgets/LaterContents.h"

class PictureButton;
class QLabel;
class QLineEdit;
class QPushButton;

// Checks an IBAN of 27 characters by its MOD 97-10 remainder. Opened by the
// record editor with the record's IBAN in txtIban; it changes nothing and
// hands nothing back.
class TfrmIban : public LaterContentsDialog
{
    Q_OBJECT
public:
    explicit TfrmIban(QWidget *parent = nullptr);

    QLineEdit *txtIban;
    PictureButton *imgLogo;
    QLabel *lblTitolo;
    QWidget *shpIban;
    QPushButton *btnControlla;
    QPushButton *btnChiudi;

public slots:
    void FormShow();
    void txtIbanTyping();
    // True when the key was Enter (handled here).
    bool txtIbanKeyDown(int key);
    void btnControllaClick();
    void btnChiudiClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void MakeContents() override;
    void FormCreate();
};

extern TfrmIban *frmIban;
