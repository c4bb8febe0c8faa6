/*
 * Builds a dialog that lists one record's journal entries in a read-only table and prints them.
 * The constructor creates the widgets and then calls Load, which reads the journal once, fills the
 * table and keeps the printable rows in m_lines. Printing works from those kept rows and does not
 * read the journal again, so paper and table come from the same read.
 */
#include "history/ui/TfrmStoricoScheda.h"

#include "history/JournalReader.h"
#include "history/ui/HistoryTable.h"
#include "output/ui/ListPrint.h"
#include "widgets/Guard.h"
#include "widgets/MessageBox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmStoricoScheda::TfrmStoricoScheda(const QString &archivePath, int numero, const QString &condominio,
                                     QWidget *parent)
    : QDialog(parent), m_archive(archivePath), m_condominio(condominio), m_numero(numero)
{
    setObjectName(QStringLiteral("frmStoricoScheda"));
    setWindowTitle(QStringLiteral(" Storico della scheda numero %1").arg(numero));
    resize(900, 520);

    grdStorico = new QTableWidget(this);
    grdStorico->setObjectName(QStringLiteral("grdStorico"));
    grdStorico->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdStorico->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdStorico->verticalHeader()->setVisible(false);
    grdStorico->horizontalHeader()->setStretchLastSection(true);

    lblEsito = new QLabel(this);
    lblEsito->setObjectName(QStringLiteral("lblEsito"));
    lblEsito->setWordWrap(true);

    btnStampa = new QPushButton(QStringLiteral("Stampa"), this);
    btnStampa->setObjectName(QStringLiteral("btnStampa"));
    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could press
    // Stampa or Chiudi.
    btnStampa->setAutoDefault(false);
    btnChiudi->setAutoDefault(false);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(btnStampa);
    bottom->addStretch(1);
    bottom->addWidget(btnChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdStorico, 1);
    layout->addWidget(lblEsito);
    layout->addLayout(bottom);

    GuardedConnect(btnStampa, &QPushButton::clicked, this, &TfrmStoricoScheda::btnStampaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    // Must come last: Load writes to the table, the label and btnStampa, so all three have to
    // exist.
    Load();
}

void TfrmStoricoScheda::Load()
{
    // Only the record number is set; the other criteria keep the defaults of History::Filter.
    History::Filter filter;
    filter.numero = m_numero;
    QList<History::Entry> entries;
    QStringList notices;
    QString error;
    if (!History::ReadEntries(m_archive, filter, entries, notices, error)) {
        // Filling with no entries also replaces m_lines, so the guard in btnStampaClick sees what
        // this fill returned.
        m_lines = HistoryTable::Fill(grdStorico, {}, false);
        lblEsito->setText(QStringLiteral("Impossibile leggere lo storico della scheda."));
        btnStampa->setEnabled(false);
        MessageBox::ShowError(this, QStringLiteral("Impossibile leggere lo storico della scheda.\r\n\r\n%1").arg(error));
        return;
    }
    m_lines = HistoryTable::Fill(grdStorico, entries, false);
    QString esito = entries.isEmpty()
                        ? QStringLiteral("Nessuna modifica registrata per questa scheda.")
                        : QStringLiteral("Modifiche registrate: %1, dalla più recente.").arg(entries.size());
    // A successful read can still bring notices; their text goes on a second line under the count,
    // even when the count is none.
    const QString skipped = HistoryTable::SkippedText(notices);
    if (!skipped.isEmpty())
        esito += QLatin1Char('\n') + skipped;
    lblEsito->setText(esito);
    btnStampa->setEnabled(!m_lines.isEmpty());
}

void TfrmStoricoScheda::btnStampaClick()
{
    // The slot is public and can be called without the button, whose disabled state then stops
    // nothing.
    if (m_lines.isEmpty())
        return;
    // The condominio goes in last, so a "%1" inside its text is not taken for a placeholder.
    ListPrint::PrintList(this, QStringLiteral("Storico della scheda numero %1 - %2").arg(m_numero).arg(m_condominio),
                         m_lines);
}
