#pragma once
#include "output/CsvImport.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;
class PictureButton;

// The archive tools of a condominium, opened from the start window: the
// identifiers of the whole archive checked, an owner list imported from CSV,
// the records hidden by the editor's delete brought back, and the export
// tables written as .xlsx workbooks. Each action shows its result in the
// window's table.
class TfrmStrumenti : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmStrumenti(QWidget *parent = nullptr);

    PictureButton *imgLogo;   // the window's banner
    QComboBox *cmbArchivio;   // the condominiums of the program folder
    QComboBox *cmbTabella;    // which table Esporta .xlsx writes
    QPushButton *btnVerifica;
    QPushButton *btnImporta;
    QPushButton *btnEliminate;
    QPushButton *btnEsporta;
    QPushButton *btnCopia;    // opens Copia di sicurezza e ripristino
    QTableWidget *grdRisultati;
    QLabel *lblEsito;         // counts of the last action
    QPushButton *btnStampa;   // prints the problems found by Verifica
    QPushButton *btnConferma; // appends the rows of the CSV shown
    QPushButton *btnRipristina; // brings back the hidden record chosen
    QPushButton *btnChiudi;
    QPushButton *btnStorico;  // opens the archive's history (Storico dell'archivio)
    // The registry's workbook with the sheet "Variazioni": the changes of
    // the period from dtVariazioniDal to dtVariazioniAl.
    QCheckBox *chkVariazioni;
    QDateEdit *dtVariazioniDal;
    QDateEdit *dtVariazioniAl;

    // What a double click on a problem chose: the archive and the record
    // number to open in the record editor once the window has closed.
    QString sceltaFile;
    int sceltaNumero = 0;

    // Full path of the archive chosen in cmbArchivio; empty when none.
    QString ArchivioScelto() const;

public slots:
    void btnVerificaClick();
    void btnImportaClick();
    void btnEliminateClick();
    void btnEsportaClick();
    void btnCopiaClick();
    void btnStampaClick();
    void btnConfermaClick();
    void btnRipristinaClick();
    void btnStoricoClick();
    void grdRisultatiDblClick(int row);
    void cmbArchivioChange();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    enum class Mode { None, Verifica, Importa, Eliminate };
    void Show(Mode mode, const QStringList &headers, const QList<QStringList> &rows, const QString &esito);
    bool RequireArchive();
    void ReadFailed(const QString &reason);

    Mode m_mode = Mode::None;
    QString m_archive;           // the archive the table was made from
    QList<int> m_numbers;        // record number of every row (Verifica, Eliminate)
    QStringList m_printLines;    // Verifica's table as lines for the list report
    CsvImport::Result m_import;  // the rows shown by Importa da CSV
};
