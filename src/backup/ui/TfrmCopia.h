#pragma once
#include "backup/Backup.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

// Copia di sicurezza e ripristino, opened from the start window and from
// Strumenti archivio: a verified copy of the program folder's data (or of one
// condominium, for the hand-over to a new administrator) into a folder the
// user picks; the automatic copy at the end of the program; the restore from
// a copy, of everything or of the condominiums ticked, after showing what the
// copy holds and what it would replace.
class TfrmCopia : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCopia(QWidget *parent = nullptr);

    // Copia di sicurezza
    QLineEdit *txtDestinazione;
    QPushButton *btnSfoglia;
    QComboBox *cmbContenuto;     // everything, or one condominium's hand-over
    QPushButton *btnCopia;
    // Copia automatica
    QCheckBox *chkAutomatica;
    QLineEdit *txtCartellaAuto;
    QPushButton *btnSfogliaAuto;
    QSpinBox *spnConserva;
    QPushButton *btnSalvaAuto;
    // Ripristino
    QLineEdit *txtCopia;
    QPushButton *btnScegliCopia;
    QLabel *lblCopia;            // the copy's date, workstation and check
    QTableWidget *grdContenuto;  // the condominiums of the copy, ticked to restore
    QLabel *lblAltri;            // the copy's other files
    QCheckBox *chkTutto;         // everything, or only the condominiums ticked
    QPushButton *btnRipristina;
    QPushButton *btnChiudi;

public slots:
    void btnSfogliaClick();
    void btnCopiaClick();
    void btnSfogliaAutoClick();
    void btnSalvaAutoClick();
    void btnScegliCopiaClick();
    void txtCopiaEditingFinished();
    void btnRipristinaClick();

private:
    void LoadCopy(const QString &path);
    void FillArchivi();
    Backup::Verification m_copy;
    QString m_copyPath;
};

// Run once when the program ends: the automatic copy, when it is turned on
// and none was made today, with its progress shown, then the oldest copies
// beyond the number to keep removed. A failure is told, never fatal.
void AutomaticCopyAtEnd(const QString &programFolder);
