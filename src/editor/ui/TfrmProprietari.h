#pragma once
#include "storage/TScheda.h"

#include <QWidget>

class QLabel;
class QLineEdit;

// The record editor: one record of one condominium's archive at a time.
class TfrmProprietari : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmProprietari(QWidget *parent = nullptr);

    // The edit box of record field 0..44 (txtCondomino … txtEnergetica).
    QLineEdit *Box(int field) const;

    // Empties the 45 boxes, sets memVisibile to "OK", empties the six
    // attachment labels and lblPosizione, focuses txtCondomino.
    void SvuotaScheda();
    // Shows a record read from the archive, with its number.
    void CaricaScheda(const TScheda &scheda, int numero);

    // State read and written by the windows that work with the editor.
    QString lblFile;      // full path of the open archive
    QLabel *lblNome = nullptr; // the condominium's name in the name bar
    QString lblPosizione; // number of the record shown; empty for a new record
    QString memVisibile;  // visibility marker of the record shown
    QString lblFile01, lblFile02, lblFile03;
    QString lblDesc01, lblDesc02, lblDesc03;

protected:
    void closeEvent(QCloseEvent *event) override;
};

extern TfrmProprietari *frmProprietari;
