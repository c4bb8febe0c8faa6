#pragma once
#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class QTableWidget;

// Storico della scheda: every change of one record that the archive's
// journal holds, newest first, with the old and new text of each field;
// Stampa prints it as the list report. Opened by the record editor on the
// record it shows.
class TfrmStoricoScheda : public QDialog
{
    Q_OBJECT
public:
    TfrmStoricoScheda(const QString &archivePath, int numero, const QString &condominio, QWidget *parent = nullptr);

    QTableWidget *grdStorico;
    QLabel *lblEsito;     // how many changes, and the lines that could not be read
    QPushButton *btnStampa;
    QPushButton *btnChiudi;

    // The rows as the list report prints them.
    const QStringList &PrintLines() const { return m_lines; }

public slots:
    void btnStampaClick();

private:
    void Load();

    QString m_archive;
    QString m_condominio;
    int m_numero;
    QStringList m_lines;
};
