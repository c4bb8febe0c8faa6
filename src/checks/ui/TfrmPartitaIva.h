#pragma once
#include "widgets/LaterContents.h"

class PictureButton;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

// Checks an Italian VAT number (11 digits, Luhn check digit) and names the
// VAT office that issued it. Opened by the record editor with the record's
// VAT number, or with its tax code when that holds digits only.
class TfrmPartitaIva : public LaterContentsDialog
{
    Q_OBJECT
public:
    explicit TfrmPartitaIva(QWidget *parent = nullptr);

    QLineEdit *txtPartitaIva;
    PictureButton *imgLogo;
    QLabel *lblTitolo;
    QWidget *shpPartitaIva;
    QPushButton *btnControlla;
    QPushButton *btnChiudi;

    // Puts the number to check into the box, whole: a longer text handed
    // over (a tax code of 12 to 16 digits) must meet the length warning, not
    // be cut to 11 digits that might pass as a VAT number. Typing still
    // stops at 11 characters.
    void ImpostaNumero(const QString &text);

public slots:
    void FormShow();
    void btnControllaClick();
    void btnChiudiClick();

public:
    // The keyboard filter of the box: true when the key event is swallowed
    // (or, for Enter, handled by moving the focus to Controlla).
    bool txtPartitaIvaKeyDown(QKeyEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void MakeContents() override;
    void FormCreate();
};

extern TfrmPartitaIva *frmPartitaIva;
