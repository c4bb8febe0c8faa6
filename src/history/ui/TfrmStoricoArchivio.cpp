/*
 * A dialog with two searches over one archive: the changes made in a period, and the owner of a
 * unit at the end of a day. Both read from disk at each press and fill the same grid. Each also
 * replaces m_lines, and on success m_printTitle, which are what Stampa prints; the printout
 * therefore belongs to the last search, whichever it was. A failed search empties the grid and the
 * lines and disables printing.
 */
#include "history/ui/TfrmStoricoArchivio.h"
#include "widgets/PlainButton.h"

#include "history/JournalReader.h"
#include "history/OwnerOnDate.h"
#include "history/ui/DayBox.h"
#include "history/ui/HistoryTable.h"
#include "output/ui/ListPrint.h"
#include "storage/TextRules.h"
#include "widgets/Guard.h"
#include "widgets/MessageBox.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
QDateEdit *DateBox(const char *name, const QDate &date, QWidget *parent)
{
    auto *d = new DayBox(date, parent);
    d->setObjectName(QString::fromLatin1(name));
    return d;
}

QLineEdit *TextBox(const char *name, int maxLength, QWidget *parent)
{
    auto *t = new QLineEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setMaxLength(maxLength);
    return t;
}


// The same format the date boxes display, so messages and titles read like the boxes.
QString Day(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
} // namespace

TfrmStoricoArchivio::TfrmStoricoArchivio(const QString &archivePath, const QString &condominio, QWidget *parent)
    : QDialog(parent), m_archive(archivePath), m_condominio(condominio)
{
    setObjectName(QStringLiteral("frmStoricoArchivio"));
    setWindowTitle(QStringLiteral(" Storico dell'archivio - %1").arg(condominio));
    resize(1000, 640);

    // The law makes seller and buyer answer for the current and the previous
    // year: the period starts on the first day of last year.
    const QDate today = QDate::currentDate();
    auto *changes = new QGroupBox(QStringLiteral("Modifiche nel periodo"), this);
    // Opened on 20 May 2024, the window proposes 1 January 2023 to 20 May 2024.
    dtDal = DateBox("dtDal", QDate(today.year() - 1, 1, 1), changes);
    dtAl = DateBox("dtAl", today, changes);
    txtTesto = TextBox("txtTesto", 250, changes);
    txtTesto->setPlaceholderText(QStringLiteral("testo da cercare (facoltativo)"));
    btnMostra = PlainButton(QStringLiteral("Mostra"), "btnMostra", changes);
    // A layout built with the group box as its parent becomes that box's layout at once.
    auto *row1 = new QHBoxLayout(changes);
    row1->addWidget(new QLabel(QStringLiteral("Dal:"), changes));
    row1->addWidget(dtDal);
    row1->addWidget(new QLabel(QStringLiteral("Al:"), changes));
    row1->addWidget(dtAl);
    row1->addWidget(new QLabel(QStringLiteral("Testo:"), changes));
    row1->addWidget(txtTesto, 1);
    row1->addWidget(btnMostra);

    auto *owner = new QGroupBox(QStringLiteral("Proprietario alla data"), this);
    txtIndirizzo = TextBox("txtIndirizzo", 250, owner);
    txtIndirizzo->setPlaceholderText(QStringLiteral("indirizzo dell'immobile"));
    txtFoglio = TextBox("txtFoglio", 30, owner);
    txtParticella = TextBox("txtParticella", 30, owner);
    txtSub = TextBox("txtSub", 30, owner);
    dtData = DateBox("dtData", today, owner);
    btnProprietario = PlainButton(QStringLiteral("Cerca"), "btnProprietario", owner);
    auto *row2 = new QGridLayout(owner);
    row2->addWidget(new QLabel(QStringLiteral("Indirizzo:"), owner), 0, 0);
    // The address spans columns 1 to 7, above the three cadastral boxes and the date; the button
    // stands alone in column 8 of the row below.
    row2->addWidget(txtIndirizzo, 0, 1, 1, 7);
    row2->addWidget(new QLabel(QStringLiteral("oppure Foglio:"), owner), 1, 0);
    row2->addWidget(txtFoglio, 1, 1);
    row2->addWidget(new QLabel(QStringLiteral("Particella:"), owner), 1, 2);
    row2->addWidget(txtParticella, 1, 3);
    row2->addWidget(new QLabel(QStringLiteral("Sub:"), owner), 1, 4);
    row2->addWidget(txtSub, 1, 5);
    row2->addWidget(new QLabel(QStringLiteral("Alla data:"), owner), 1, 6);
    row2->addWidget(dtData, 1, 7);
    row2->addWidget(btnProprietario, 1, 8);
    // Only the columns of the three text boxes share the spare width; labels, date and button keep
    // theirs.
    row2->setColumnStretch(1, 1);
    row2->setColumnStretch(3, 1);
    row2->setColumnStretch(5, 1);

    grdRisultati = new QTableWidget(this);
    grdRisultati->setObjectName(QStringLiteral("grdRisultati"));
    grdRisultati->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRisultati->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRisultati->verticalHeader()->setVisible(false);
    grdRisultati->horizontalHeader()->setStretchLastSection(true);

    lblEsito = new QLabel(QStringLiteral("Scegliere il periodo e premere Mostra, oppure indicare un immobile e una "
                                         "data e premere Cerca."),
                          this);
    lblEsito->setObjectName(QStringLiteral("lblEsito"));
    lblEsito->setWordWrap(true);

    btnStampa = PlainButton(QStringLiteral("Stampa"), "btnStampa", this);
    // Nothing can be printed until a search has left lines in m_lines.
    btnStampa->setEnabled(false);
    btnChiudi = PlainButton(QStringLiteral("Chiudi"), "btnChiudi", this);
    // Built without a parent, because addLayout places it inside the dialog's layout below.
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(btnStampa);
    bottom->addStretch(1);
    bottom->addWidget(btnChiudi);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(changes);
    layout->addWidget(owner);
    // The stretch of 1 gives the grid the extra height when the window grows.
    layout->addWidget(grdRisultati, 1);
    layout->addWidget(lblEsito);
    layout->addLayout(bottom);

    GuardedConnect(btnMostra, &QPushButton::clicked, this, &TfrmStoricoArchivio::btnMostraClick);
    GuardedConnect(btnProprietario, &QPushButton::clicked, this, &TfrmStoricoArchivio::btnProprietarioClick);
    GuardedConnect(btnStampa, &QPushButton::clicked, this, &TfrmStoricoArchivio::btnStampaClick);
    // Enter in a box of a part runs that part.
    for (QLineEdit *box : {txtTesto})
        GuardedConnect(box, &QLineEdit::returnPressed, this, &TfrmStoricoArchivio::btnMostraClick);
    for (QLineEdit *box : {txtIndirizzo, txtFoglio, txtParticella, txtSub})
        GuardedConnect(box, &QLineEdit::returnPressed, this, &TfrmStoricoArchivio::btnProprietarioClick);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
}

// Lists the entries of the period that hold the text. ReadEntries returns them in file order and
// Fill turns them round, newest first.
void TfrmStoricoArchivio::btnMostraClick()
{
    // Equal dates pass and ask for that single day, since both ends belong to the period.
    if (dtDal->date() > dtAl->date()) {
        MessageBox::ShowWarning(this, QStringLiteral("Attenzione: la data iniziale del periodo è successiva a quella "
                                                     "finale."));
        dtDal->setFocus();
        return;
    }
    // The record number stays 0, which takes the entries of all records.
    History::Filter filter;
    filter.from = dtDal->date();
    filter.to = dtAl->date();
    filter.text = txtTesto->text();
    QList<History::Entry> entries;
    QStringList notices;
    QString error;
    if (!History::ReadEntries(m_archive, filter, entries, notices, error)) {
        // Filling with no entries removes the rows of an earlier search, keeps the headers and
        // returns no lines, so the grid and m_lines stay in step.
        m_lines = HistoryTable::Fill(grdRisultati, {}, true);
        btnStampa->setEnabled(false);
        lblEsito->clear();
        MessageBox::ShowError(this, QStringLiteral("Impossibile leggere lo storico dell'archivio.\r\n\r\n%1").arg(error));
        return;
    }
    // The number column is on, because the rows can come from many different records.
    m_lines = HistoryTable::Fill(grdRisultati, entries, true);
    // The title is fixed here, with the dates searched; changing the boxes afterwards does not
    // alter what the printout says.
    m_printTitle = QStringLiteral("Storico dal %1 al %2 - %3").arg(Day(filter.from), Day(filter.to), m_condominio);
    // The two counts differ: two entries that changed three fields and one field read "2 (campi
    // cambiati: 4)", because m_lines holds one line a field.
    QString esito = entries.isEmpty()
                        ? QStringLiteral("Nessuna modifica registrata dal %1 al %2.").arg(Day(filter.from), Day(filter.to))
                        : QStringLiteral("Modifiche dal %1 al %2: %3 (campi cambiati: %4), dalla più recente.")
                              .arg(Day(filter.from), Day(filter.to))
                              .arg(entries.size())
                              .arg(m_lines.size());
    // Skipped lines are told even when nothing was found, since a missing change may be on one of
    // them.
    const QString skipped = HistoryTable::SkippedText(notices);
    if (!skipped.isEmpty())
        esito += QLatin1Char('\n') + skipped;
    lblEsito->setText(esito);
    btnStampa->setEnabled(!m_lines.isEmpty());
}

// Rebuilds all the archive's records as of the chosen day, then keeps those that IsUnit accepts.
// With no journal beside the archive, the records come out as they are now.
void TfrmStoricoArchivio::btnProprietarioClick()
{
    const QString address = TextRules::Trim(txtIndirizzo->text());
    const QString sheet = TextRules::Trim(txtFoglio->text());
    const QString parcel = TextRules::Trim(txtParticella->text());
    const QString sub = TextRules::Trim(txtSub->text());
    // IsUnit matches nothing when all parts are blank. Without this test the archive would be read
    // in vain and the user told that no unit corresponds.
    if (address.isEmpty() && sheet.isEmpty() && parcel.isEmpty() && sub.isEmpty()) {
        MessageBox::ShowWarning(this, QStringLiteral("Attenzione: indicare l'indirizzo dell'immobile, oppure foglio, "
                                                     "particella e subalterno."));
        txtIndirizzo->setFocus();
        return;
    }
    const QDate date = dtData->date();
    QList<History::RecordOnDate> records;
    QStringList notices;
    QString error;
    if (!History::RecordsOnDate(m_archive, date, records, notices, error)) {
        // Clearing leaves the rows in place, only empty, so the row count is set to 0 as well.
        grdRisultati->clear();
        grdRisultati->setRowCount(0);
        m_lines.clear();
        btnStampa->setEnabled(false);
        lblEsito->clear();
        MessageBox::ShowError(this, QStringLiteral("Impossibile ricostruire i proprietari alla data.\r\n\r\n%1").arg(error));
        return;
    }
    const QStringList headers{QStringLiteral("N."), QStringLiteral("Proprietario"),
                              QStringLiteral("Indirizzo immobile"), QStringLiteral("Foglio"),
                              QStringLiteral("Particella"), QStringLiteral("Sub")};
    QList<QStringList> rows;
    // The loop appends, so the lines of the previous search must go first.
    m_lines.clear();
    for (const History::RecordOnDate &r : records) {
        // Blank parts are not asked and the others must all agree: foglio 12 alone lists every
        // unit on that sheet, while adding particella 5 narrows it to that parcel.
        if (!History::IsUnit(r, address, sheet, parcel, sub))
            continue;
        rows.append({QString::number(r.numero), r.owner, r.address, r.sheet, r.parcel, r.sub});
        // The number goes in first and the five texts together in one arg call, so a "%4" inside
        // an owner's name stays as it is.
        m_lines.append(QStringLiteral("scheda %1  %2  -  %3  (foglio %4, particella %5, sub %6)")
                           .arg(r.numero)
                           .arg(r.owner, r.address, r.sheet, r.parcel, r.sub));
    }
    // The grid may still have the eight columns of a period search; this one has six, so size and
    // headers are set again before the cells.
    grdRisultati->clear();
    grdRisultati->setColumnCount(int(headers.size()));
    grdRisultati->setHorizontalHeaderLabels(headers);
    grdRisultati->setRowCount(int(rows.size()));
    // The table takes ownership of each item it is given.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            grdRisultati->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    grdRisultati->resizeColumnsToContents();
    m_printTitle = QStringLiteral("Proprietari al %1 - %2").arg(Day(date), m_condominio);
    // The day is the one read before the search, so message, title and rows all speak of the same
    // date.
    QString esito = rows.isEmpty()
                        ? QStringLiteral("Nessun immobile corrisponde ai dati indicati alla data del %1.").arg(Day(date))
                        : QStringLiteral("Proprietario registrato alla fine del giorno %1 (ricostruito dallo storico).")
                              .arg(Day(date));
    const QString skipped = HistoryTable::SkippedText(notices);
    if (!skipped.isEmpty())
        esito += QLatin1Char('\n') + skipped;
    lblEsito->setText(esito);
    // Each row added one line, so printing is enabled exactly when the grid shows a result.
    btnStampa->setEnabled(!m_lines.isEmpty());
}

// Prints the lines and title the last search stored; neither the archive nor the journal is read
// again.
void TfrmStoricoArchivio::btnStampaClick()
{
    if (m_lines.isEmpty())
        return;
    ListPrint::PrintList(this, m_printTitle, m_lines);
}
