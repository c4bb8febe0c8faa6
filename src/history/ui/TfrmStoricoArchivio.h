#pragma once
#include <QDialog>
#include <QStringList>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// Storico dell'archivio, opened from Strumenti archivio on one condominium:
// every change the journal holds in a period, filtered by a text, newest
// first; and "Proprietario alla data": the owner recorded for a unit (its
// address, or its cadastral sheet, parcel and sub) at the end of a day,
// rebuilt from the journal. Both show in one table that Stampa prints.
class TfrmStoricoArchivio : public QDialog
{
    Q_OBJECT
public:
    TfrmStoricoArchivio(const QString &archivePath, const QString &condominio, QWidget *parent = nullptr);

    // Storico dell'archivio
    QDateEdit *dtDal;
    QDateEdit *dtAl;
    QLineEdit *txtTesto;
    QPushButton *btnMostra;
    // Proprietario alla data
    QLineEdit *txtIndirizzo;
    QLineEdit *txtFoglio;
    QLineEdit *txtParticella;
    QLineEdit *txtSub;
    QDateEdit *dtData;
    QPushButton *btnProprietario;

    QTableWidget *grdRisultati;
    QLabel *lblEsito;
    QPushButton *btnStampa;
    QPushButton *btnChiudi;

    const QStringList &PrintLines() const { return m_lines; }

public slots:
    void btnMostraClick();
    void btnProprietarioClick();
    void btnStampaClick();

private:
    QString m_archive;
    QString m_condominio;
    QString m_printTitle;
    QStringList m_lines;
};
