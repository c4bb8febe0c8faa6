/*
 * Runs the maintenance tasks of one chosen archive: checking codes, importing CSV rows, restoring
 * deleted records, exporting workbooks and opening the history. Several tasks share one table,
 * filled by Show, which also records the current mode and enables the buttons that fit it. The
 * slots of those buttons test the mode again and work on the data kept from the last task:
 * m_archive, m_numbers, m_printLines and m_import. Changing the condominium empties the table and
 * that data. A double-click on a problem closes the dialog with the file and record number for the
 * caller.
 */
#include "app/ui/TfrmStrumenti.h"
#include "widgets/PlainButton.h"

#include "backup/ui/TfrmCopia.h"
#include "base/ProgramFolder.h"
#include "base/TMisc.h"
#include "widgets/Artwork.h"
#include "widgets/FileDialog.h"
#include "widgets/GradientWidget.h"
#include "widgets/PictureButton.h"
#include "widgets/Guard.h"
#include "widgets/MessageBox.h"
#include "widgets/Modal.h"
#include "archives/ArchiveNames.h"
#include "checks/ArchiveCheck.h"
#include "output/ExportTables.h"
#include "output/XlsxFile.h"
#include "history/VariationsSheet.h"
#include "history/ui/DayBox.h"
#include "history/ui/TfrmStoricoArchivio.h"
#include "output/ui/ListPrint.h"
#include "output/ui/TExcelExport.h"
#include "storage/HiddenRecords.h"
#include "storage/RecordFields.h"
#include "storage/SafeFile.h"
#include "storage/TArchivio.h"
#include "storage/TextRules.h"

#include <QSet>
#include <QFileInfo>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Gives the wording of a verdict for the table, the printed list and the import notes. An outcome
// other than LengthWarning reads as plainly wrong, so a new milder outcome would need its own case
// here.
QString Verdict(CheckVerdict::Outcome outcome)
{
    return outcome == CheckVerdict::LengthWarning ? QStringLiteral("lunghezza errata") : QStringLiteral("errato");
}
} // namespace

TfrmStrumenti::TfrmStrumenti(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmStrumenti"));
    setWindowTitle(QStringLiteral(" Strumenti archivio"));
    resize(960, 660);

    // The program's look: a banner over a blue-to-white background.
    imgLogo = new PictureButton(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setClickable(false);
    imgLogo->setFixedSize(668, 80);
    imgLogo->setPixmapLater([] {
        return Artwork::IconBanner(Artwork::Symbol::Check, QStringLiteral("Strumenti archivio"),
                                   {QStringLiteral("Scegliere il condominio, poi l'operazione: verifica dei codici,"),
                                    QStringLiteral("importazione da CSV, schede eliminate, esportazione, storico"),
                                    QStringLiteral("e copie di sicurezza.")});
    });

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Condominio:"), this));
    cmbArchivio = new QComboBox(this);
    cmbArchivio->setObjectName(QStringLiteral("cmbArchivio"));
    cmbArchivio->setMinimumWidth(320);
    // The shown text drops the last four characters, a dot and a three-letter extension, so
    // "Aurora.abc" reads "Aurora". The item's data keeps the full name, from which ArchivioScelto
    // builds the path.
    for (const QString &name : ArchiveNames::List(ProgramFolder()))
        cmbArchivio->addItem(name.chopped(4), name);
    // No condominium is chosen for the user: an import or a restore must go
    // where it was meant to, not into whichever archive sorts first.
    cmbArchivio->setPlaceholderText(QStringLiteral("Scegliere il condominio"));
    // Needed because a combo box selects its first item by itself as soon as one is added. The
    // placeholder appears only while the index is -1.
    cmbArchivio->setCurrentIndex(-1);
    top->addWidget(cmbArchivio, 1);

    auto *actions = new QHBoxLayout;
    btnVerifica = PlainButton(QStringLiteral("Verifica"), "btnVerifica", this);
    btnVerifica->setToolTip(QStringLiteral("Controlla codici fiscali, partite IVA e IBAN di tutte le schede."));
    btnImporta = PlainButton(QStringLiteral("Importa da CSV"), "btnImporta", this);
    btnImporta->setToolTip(QStringLiteral("Legge un elenco di condomini salvato in formato CSV."));
    btnEliminate = PlainButton(QStringLiteral("Schede eliminate"), "btnEliminate", this);
    btnEliminate->setToolTip(QStringLiteral("Mostra le schede eliminate, che si possono ripristinare."));
    btnEsporta = PlainButton(QStringLiteral("Esporta .xlsx"), "btnEsporta", this);
    btnEsporta->setToolTip(QStringLiteral("Scrive la tabella scelta in una cartella di lavoro di Excel (.xlsx)."));
    btnCopia = PlainButton(QStringLiteral("Copia di sicurezza"), "btnCopia", this);
    btnCopia->setToolTip(QStringLiteral("Copia di sicurezza e ripristino dei dati di tutti i condomini."));
    cmbTabella = new QComboBox(this);
    cmbTabella->setObjectName(QStringLiteral("cmbTabella"));
    cmbTabella->addItem(QStringLiteral("Registro condominiale"));
    cmbTabella->addItem(QStringLiteral("Proprietari e immobili"));
    // The casts give the list one element type, without which the loop over different widget
    // classes would not compile.
    for (QWidget *w : {static_cast<QWidget *>(btnVerifica), static_cast<QWidget *>(btnImporta),
                       static_cast<QWidget *>(btnEliminate), static_cast<QWidget *>(btnEsporta),
                       static_cast<QWidget *>(cmbTabella)})
        actions->addWidget(w);
    btnStorico = PlainButton(QStringLiteral("Storico"), "btnStorico", this);
    btnStorico->setToolTip(QStringLiteral("Mostra le modifiche delle schede in un periodo e il proprietario di un "
                                          "immobile a una data."));
    actions->addWidget(btnStorico);
    actions->addStretch(1);
    actions->addWidget(btnCopia);
    auto *variations = new QHBoxLayout;
    chkVariazioni = new QCheckBox(QStringLiteral("Esporta il registro con le variazioni dal"), this);
    chkVariazioni->setObjectName(QStringLiteral("chkVariazioni"));
    chkVariazioni->setToolTip(QStringLiteral("Aggiunge alla cartella di lavoro del registro il foglio Variazioni, "
                                             "con le modifiche registrate nel periodo."));
    // The clock is read once, so both dates come from the same day. The period runs from the first
    // day of last year up to today.
    const QDate today = QDate::currentDate();
    dtVariazioniDal = new DayBox(QDate(today.year() - 1, 1, 1), this);
    dtVariazioniDal->setObjectName(QStringLiteral("dtVariazioniDal"));
    dtVariazioniAl = new DayBox(today, this);
    dtVariazioniAl->setObjectName(QStringLiteral("dtVariazioniAl"));
    variations->addWidget(chkVariazioni);
    variations->addWidget(dtVariazioniDal);
    variations->addWidget(new QLabel(QStringLiteral("al"), this));
    variations->addWidget(dtVariazioniAl);
    variations->addStretch(1);
    // Only the registry has the sheet.
    const auto registryChosen = [this] {
        const bool registry = cmbTabella->currentIndex() == 0;
        // Disabling leaves the tick in place, so it comes back with the registry. For that reason
        // btnEsportaClick tests the chosen table as well as the tick.
        chkVariazioni->setEnabled(registry);
        dtVariazioniDal->setEnabled(registry);
        dtVariazioniAl->setEnabled(registry);
    };
    connect(cmbTabella, &QComboBox::currentIndexChanged, this, registryChosen);
    // The first entry was selected before the signal was connected, so the starting state has to
    // be set by hand.
    registryChosen();

    grdRisultati = new QTableWidget(this);
    grdRisultati->setObjectName(QStringLiteral("grdRisultati"));
    // The table only shows results. Whole single rows are selected because a row stands for one
    // record, problem or CSV line.
    grdRisultati->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRisultati->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRisultati->setSelectionMode(QAbstractItemView::SingleSelection);
    grdRisultati->verticalHeader()->setVisible(false);
    grdRisultati->horizontalHeader()->setStretchLastSection(true);

    lblEsito = new QLabel(this);
    lblEsito->setObjectName(QStringLiteral("lblEsito"));
    lblEsito->setWordWrap(true);

    auto *bottom = new QHBoxLayout;
    btnStampa = PlainButton(QStringLiteral("Stampa"), "btnStampa", this);
    btnConferma = PlainButton(QStringLiteral("Importa"), "btnConferma", this);
    btnRipristina = PlainButton(QStringLiteral("Ripristina"), "btnRipristina", this);
    btnChiudi = PlainButton(QStringLiteral("Chiudi"), "btnChiudi", this);
    bottom->addWidget(btnStampa);
    bottom->addWidget(btnConferma);
    bottom->addWidget(btnRipristina);
    bottom->addStretch(1);
    bottom->addWidget(btnChiudi);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(imgLogo);
    layout->addLayout(top);
    layout->addLayout(actions);
    layout->addLayout(variations);
    layout->addWidget(grdRisultati, 1);
    layout->addWidget(lblEsito);
    layout->addLayout(bottom);

    GuardedConnect(btnVerifica, &QPushButton::clicked, this, &TfrmStrumenti::btnVerificaClick);
    GuardedConnect(btnImporta, &QPushButton::clicked, this, &TfrmStrumenti::btnImportaClick);
    GuardedConnect(btnEliminate, &QPushButton::clicked, this, &TfrmStrumenti::btnEliminateClick);
    GuardedConnect(btnEsporta, &QPushButton::clicked, this, &TfrmStrumenti::btnEsportaClick);
    GuardedConnect(btnCopia, &QPushButton::clicked, this, &TfrmStrumenti::btnCopiaClick);
    GuardedConnect(btnStampa, &QPushButton::clicked, this, &TfrmStrumenti::btnStampaClick);
    GuardedConnect(btnConferma, &QPushButton::clicked, this, &TfrmStrumenti::btnConfermaClick);
    GuardedConnect(btnRipristina, &QPushButton::clicked, this, &TfrmStrumenti::btnRipristinaClick);
    GuardedConnect(btnStorico, &QPushButton::clicked, this, &TfrmStrumenti::btnStoricoClick);
    // Leaves sceltaFile empty, which tells the caller that no record was chosen.
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    GuardedConnect(grdRisultati, &QTableWidget::cellDoubleClicked, this,
                   [this](int row, int) { grdRisultatiDblClick(row); });
    // A new condominium chosen: the table of the old one goes.
    GuardedConnect(cmbArchivio, &QComboBox::currentIndexChanged, this, &TfrmStrumenti::cmbArchivioChange);

    // Sets the starting state of the buttons as well as the first message. With no archive at all,
    // the message says how to create one.
    Show(Mode::None, {}, {}, cmbArchivio->count() == 0
                                 ? QStringLiteral("Nessun condominio in archivio: crearne uno con Nuovo condominio.")
                                 : QStringLiteral("Scegliere il condominio e poi l'operazione da eseguire."));
}

void TfrmStrumenti::paintEvent(QPaintEvent *)
{
    PaintVerticalGradient(this, QColor(0xFF79A6CB), Qt::white);
}

// This button needs no chosen condominium, since the copy covers the data of all of them.
void TfrmStrumenti::btnCopiaClick()
{
    auto *window = new TfrmCopia(this);
    Modal::Exec(window);
    delete window;
}

// Mode None also drops the kept record numbers and import rows, so results of the previous archive
// cannot be used after the change.
void TfrmStrumenti::cmbArchivioChange() { Show(Mode::None, {}, {}, QString()); }

// Returns the full path of the chosen archive. With no selection the item data is invalid and
// converts to an empty string, which is passed on without the folder, so that callers can test for
// it.
QString TfrmStrumenti::ArchivioScelto() const
{
    // The file exactly as listed, blanks in its name included.
    const QString name = cmbArchivio->currentData().toString();
    return name.isEmpty() ? QString() : ProgramFolder() + name;
}

// The first step of the tasks that work on one archive: it warns the user and returns false when
// none is chosen, and the caller then stops without touching the table.
bool TfrmStrumenti::RequireArchive()
{
    if (!ArchivioScelto().isEmpty())
        return true;
    MessageBox::ShowWarning(this, QStringLiteral("Selezionare un condominio."));
    return false;
}

// The table is emptied before the message appears, so results of an earlier task are not left
// there looking like those of the failed one.
void TfrmStrumenti::ReadFailed(const QString &reason)
{
    Show(Mode::None, {}, {}, QString());
    MessageBox::ShowError(this, QStringLiteral("Impossibile leggere l'archivio del condominio.\r\n\r\n%1").arg(reason));
}

// Replaces the table, the message and the mode in one step, and so decides which buttons work.
// Callers set m_import before the call, because btnConferma depends on it, but m_numbers and
// m_printLines can follow. Mode None throws all three away; the other modes leave data of an
// earlier task in place, which is why the slots test the mode before using it.
void TfrmStrumenti::Show(Mode mode, const QStringList &headers, const QList<QStringList> &rows, const QString &esito)
{
    m_mode = mode;
    // Removes the header texts too, so they are set again after the new column count.
    grdRisultati->clear();
    grdRisultati->setColumnCount(int(headers.size()));
    grdRisultati->setHorizontalHeaderLabels(headers);
    grdRisultati->setRowCount(int(rows.size()));
    // Cells beyond the headers are dropped, and a row shorter than the headers leaves its last
    // cells without an item.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size() && c < headers.size(); ++c)
            grdRisultati->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    grdRisultati->resizeColumnsToContents();
    lblEsito->setText(esito);
    btnStampa->setEnabled(mode == Mode::Verifica);
    // Pressing the button with nothing to add would be pointless, so a CSV file with headings
    // alone leaves it disabled.
    btnConferma->setEnabled(mode == Mode::Importa && !m_import.rows.isEmpty());
    btnRipristina->setEnabled(mode == Mode::Eliminate && !rows.isEmpty());
    if (mode == Mode::None) {
        m_numbers.clear();
        m_printLines.clear();
        m_import = CsvImport::Result();
    }
}

// Checks the chosen archive and lists one row for each problem, so a record with two wrong codes
// appears twice. The same loop fills three parallel lists: table cells, record numbers for the
// double-click and lines for printing. Their order must stay the same, since a table row is used
// as an index into the numbers.
void TfrmStrumenti::btnVerificaClick()
{
    if (!RequireArchive())
        return;
    // The path is kept because a later double-click has to return the file that was checked.
    m_archive = ArchivioScelto();
    ArchiveCheck::Result result;
    try {
        result = ArchiveCheck::CheckArchive(m_archive);
    } catch (const ArchiveError &e) {
        ReadFailed(e.message());
        return;
    }
    QList<QStringList> rows;
    QList<int> numbers;
    QStringList lines;
    for (const ArchiveCheck::Problem &p : result.problems) {
        rows.append({QString::number(p.numero), p.condomino, RecordFields::UserName(p.field), p.value, Verdict(p.outcome)});
        numbers.append(p.numero);
        // The number is padded to 5 places so that the printed columns line up: 42 becomes three
        // blanks and 42. The texts go in with one arg call, which replaces them in a single pass,
        // so a "%1" inside a stored value is not taken for a placeholder.
        lines.append(QStringLiteral("%1  %2  %3: %4 (%5)")
                         .arg(p.numero, 5)
                         .arg(p.condomino, RecordFields::UserName(p.field), p.value, Verdict(p.outcome)));
    }
    const QString esito = QStringLiteral("Schede controllate: %1; problemi: %2").arg(result.checked).arg(result.problems.size());
    Show(Mode::Verifica, {QStringLiteral("N."), QStringLiteral("Condomino"), QStringLiteral("Campo"),
                          QStringLiteral("Valore"), QStringLiteral("Esito")},
         rows, esito);
    // Stored after Show and only on success; a failed check has already cleared them in
    // ReadFailed.
    m_numbers = numbers;
    m_printLines = lines;
    // The printed list ends with the same totals that the window shows.
    m_printLines.append(esito);
}

void TfrmStrumenti::btnStampaClick()
{
    if (m_mode != Mode::Verifica)
        return;
    // The box still names the archive that was checked, since changing it would have left this
    // mode.
    ListPrint::PrintList(this, QStringLiteral("Verifica identificativi - %1").arg(cmbArchivio->currentText()),
                         m_printLines);
}

// Turns a problem's row into the dialog's answer. Deleted records and import rows do not react, as
// they belong to other modes. The two fields must be set before accept(), because the caller reads
// them when the modal call returns and then deletes the dialog.
void TfrmStrumenti::grdRisultatiDblClick(int row)
{
    if (m_mode != Mode::Verifica || row < 0 || row >= m_numbers.size())
        return;
    sceltaFile = m_archive;
    sceltaNumero = m_numbers[row];
    accept();
}

// Reads a CSV file and shows what would be added, without writing anything yet; the archive is
// changed only by btnConfermaClick. Cancelling the file choice leaves the previous results as they
// were.
void TfrmStrumenti::btnImportaClick()
{
    if (!RequireArchive())
        return;
    const QString csv = FileDialog::GetOpenFileName(this, QStringLiteral("Importa da CSV"),
                                                    QStringLiteral("File CSV (*.csv);;Tutti i file (*)"));
    if (csv.isEmpty())
        return;
    m_archive = ArchivioScelto();
    CsvImport::Result result;
    QString error;
    if (!CsvImport::ReadFile(csv, result, error)) {
        // A file that cannot be read leaves no rows to confirm, not even those of a file read
        // before it.
        Show(Mode::None, {}, {}, QString());
        MessageBox::ShowWarning(this, QStringLiteral("Il file non può essere importato: nessuna scheda è stata "
                                                     "aggiunta.\r\n\r\n%1").arg(error));
        return;
    }
    // The columns follow the file: its line number, the fields it supplies, then the notes. Each
    // row below builds its cells in the same order.
    QStringList headers{QStringLiteral("Riga")};
    for (const TScheda::Field f : result.columns)
        headers << RecordFields::UserName(f);
    headers << QStringLiteral("Problemi");
    QList<QStringList> rows;
    int withProblems = 0;
    for (const CsvImport::Row &r : result.rows) {
        QStringList cells{QString::number(r.line)};
        for (const TScheda::Field f : result.columns)
            cells << r.scheda.Get(f); // as it will be stored
        // Gathers replaced values, cuts and failed checks into one cell. For a note "Riga 12:
        // valore" the first ": " is at position 7, so mid(9) leaves "valore".
        QStringList notes;
        // The notes without their "Riga N: ", which the first column gives.
        for (const QStringList *list : {&r.replaced, &r.cuts})
            for (const QString &note : *list)
                notes << note.mid(note.indexOf(QLatin1String(": ")) + 2);
        for (const ArchiveCheck::Problem &p : r.problems)
            notes << QStringLiteral("%1 %2").arg(RecordFields::UserName(p.field), Verdict(p.outcome));
        // Counts rows, not notes: a row with three notes adds one.
        if (!notes.isEmpty())
            ++withProblems;
        cells << notes.join(QStringLiteral("; "));
        rows.append(cells);
    }
    // Stored before Show, which looks at these rows to decide whether btnConferma is enabled.
    m_import = result;
    Show(Mode::Importa, headers, rows,
         QStringLiteral("Righe pronte da importare: %1 (con problemi: %2). Premere Importa per aggiungerle "
                        "all'archivio di %3.")
             .arg(result.rows.size())
             .arg(withProblems)
             .arg(cmbArchivio->currentText()));
}

namespace {
// How many of the rows to import are already in the archive: a record with
// the same owner and tax code (blanks and case aside). Many of them mean that
// the file was most likely imported before.
qsizetype AlreadyPresent(const QString &archive, const QList<CsvImport::Row> &rows)
{
    // The tab keeps the two parts apart: without it, "AB" with "C" and "A" with "BC" would give
    // the same key.
    const auto key = [](const TScheda &s) {
        return TextRules::Trim(s.Get(TScheda::Condomino)).toUpper() + QLatin1Char('\t')
               + TextRules::Trim(s.Get(TScheda::CodFisc)).toUpper();
    };
    // The stored keys go into a set, so the archive is read once however many rows are to be
    // imported.
    QSet<QString> stored;
    TArchivio archivio;
    archivio.Apri(archive, TArchivio::Modo::Lettura);
    TScheda scheda;
    int numero = 0;
    while (archivio.Leggi(scheda, numero))
        stored.insert(key(scheda));
    archivio.Chiudi();
    qsizetype present = 0;
    // Counts rows to import, so two equal rows that match one stored record count as two.
    for (const CsvImport::Row &row : rows)
        present += stored.contains(key(row.scheda)) ? 1 : 0;
    return present;
}
} // namespace

// Adds the previewed rows to the archive after a confirmation. Duplicates do not block the import:
// they only put a warning before the question, and the user decides. An error while looking for
// them or while appending ends the import with a message, and the preview stays for another try.
void TfrmStrumenti::btnConfermaClick()
{
    if (m_mode != Mode::Importa || m_import.rows.isEmpty())
        return;
    // Kept in a variable because Show empties m_import before the last messages use the number.
    const qsizetype count = m_import.rows.size();
    // The condominium is named: the box may have been left on another one.
    QString question = QStringLiteral("Importare %1 %2 nel condominio %3?")
                           .arg(count)
                           .arg(count == 1 ? QStringLiteral("scheda") : QStringLiteral("schede"))
                           .arg(QFileInfo(m_archive).completeBaseName());
    try {
        // The warning is placed in front of the question built above, so both appear in one box.
        // With no match the plain question is asked.
        if (const qsizetype present = AlreadyPresent(m_archive, m_import.rows); present > 0)
            question = QStringLiteral("Attenzione: %1 delle schede da importare %2 già nell'archivio, con lo stesso "
                                      "nome e lo stesso codice fiscale: il file potrebbe essere già stato "
                                      "importato.\r\n\r\n")
                           .arg(present)
                           .arg(present == 1 ? QStringLiteral("è") : QStringLiteral("sono"))
                       + question;
    } catch (const ArchiveError &e) {
        MessageBox::ShowError(this, QStringLiteral("Le schede non sono state importate: l'archivio è rimasto com'era."
                                                   "\r\n\r\n%1").arg(e.message()));
        return;
    }
    if (!MessageBox::Confirm(this, question))
        return;
    QString avvisoStorico;
    try {
        CsvImport::Append(m_archive, m_import, &avvisoStorico);
    } catch (const ArchiveError &e) {
        MessageBox::ShowError(this, QStringLiteral("Le schede non sono state importate: l'archivio è rimasto com'era."
                                                   "\r\n\r\n%1").arg(e.message()));
        return;
    }
    // Clears the pending rows and disables btnConferma, so a second press cannot add the same rows
    // again.
    Show(Mode::None, {}, {}, QStringLiteral("Schede importate: %1").arg(count));
    MessageBox::ShowInformation(this, QStringLiteral("Schede importate: %1").arg(count));
    // A separate warning about the history: the rows themselves have been added by now, so it
    // follows the message of success.
    if (!avvisoStorico.isEmpty())
        MessageBox::ShowWarning(this, avvisoStorico);
}

// Lists the deleted records of the chosen archive and keeps their numbers, in table order, for
// btnRipristinaClick. It also serves to refresh the list after a restore.
void TfrmStrumenti::btnEliminateClick()
{
    if (!RequireArchive())
        return;
    m_archive = ArchivioScelto();
    QList<HiddenRecords::Hidden> hidden;
    try {
        hidden = HiddenRecords::List(m_archive);
    } catch (const ArchiveError &e) {
        ReadFailed(e.message());
        return;
    }
    QList<QStringList> rows;
    QList<int> numbers;
    for (const HiddenRecords::Hidden &h : hidden) {
        rows.append({QString::number(h.numero), h.condomino, h.codFisc});
        numbers.append(h.numero);
    }
    Show(Mode::Eliminate, {QStringLiteral("N."), QStringLiteral("Condomino"), QStringLiteral("Codice fiscale")}, rows,
         hidden.isEmpty() ? QStringLiteral("Nessuna scheda eliminata.")
                          : QStringLiteral("Schede eliminate: %1").arg(hidden.size()));
    m_numbers = numbers;
    // With a row selected from the start, btnRipristina has a record to act on at once.
    if (!rows.isEmpty())
        grdRisultati->selectRow(0);
}

// Restores the selected record after a confirmation. It uses m_archive, the file that was listed,
// together with the number kept for the row. With no current row, or in another mode, it does
// nothing.
void TfrmStrumenti::btnRipristinaClick()
{
    const int row = grdRisultati->currentRow();
    if (m_mode != Mode::Eliminate || row < 0 || row >= m_numbers.size())
        return;
    const int numero = m_numbers[row];
    // A cell may have no item, in which case the question shows an empty name.
    const QString owner = grdRisultati->item(row, 1) ? grdRisultati->item(row, 1)->text() : QString();
    if (!MessageBox::Confirm(this, QStringLiteral("Ripristinare la scheda numero %1 (%2)?").arg(numero).arg(owner)))
        return;
    QString avvisoStorico;
    try {
        avvisoStorico = HiddenRecords::Restore(m_archive, numero);
    } catch (const ArchiveError &e) {
        MessageBox::ShowError(this, QStringLiteral("La scheda non è stata ripristinata.\r\n\r\n%1").arg(e.message()));
        return;
    }
    MessageBox::ShowInformation(this, QStringLiteral("La scheda numero %1 è stata ripristinata.").arg(numero));
    if (!avvisoStorico.isEmpty())
        MessageBox::ShowWarning(this, avvisoStorico);
    // Reads the list again, so the restored record disappears from it and the numbers match the
    // rows once more.
    btnEliminateClick();
}

// Writes the chosen table to a workbook in the program's folder. The rows, and the sheet of
// variations when asked for, are gathered before a file is written, so a read error or a wrong
// period stops the export and leaves an earlier workbook alone.
void TfrmStrumenti::btnEsportaClick()
{
    if (!RequireArchive())
        return;
    const ExportTables::Table &table =
        cmbTabella->currentIndex() == 1 ? ExportTables::Anagrafica() : ExportTables::Registro();
    QList<QStringList> rows;
    if (!ExportTables::Fill(table, ArchivioScelto(), rows)) {
        // Half a table must never pass for the whole one.
        ReadFailed(QStringLiteral("Nessun file è stato esportato."));
        return;
    }
    // Stays empty unless the sheet of variations is wanted; the closing message uses that to
    // decide whether to mention it.
    QList<XlsxFile::Sheet> more;
    QStringList skipped;
    if (cmbTabella->currentIndex() == 0 && chkVariazioni->isChecked()) {
        // Equal dates are accepted and stand for a period of a single day.
        if (dtVariazioniDal->date() > dtVariazioniAl->date()) {
            MessageBox::ShowWarning(this, QStringLiteral("Attenzione: la data iniziale del periodo delle variazioni è "
                                                         "successiva a quella finale."));
            return;
        }
        XlsxFile::Sheet sheet;
        QString journalError;
        // Unreadable history lines are gathered in skipped and do not stop the export; they are
        // counted in the closing message. A false result means that no usable sheet was made.
        if (!History::VariationsSheet(ArchivioScelto(), dtVariazioniDal->date(), dtVariazioniAl->date(), sheet,
                                      skipped, journalError)) {
            MessageBox::ShowError(this, QStringLiteral("Impossibile leggere lo storico dell'archivio: nessun file è "
                                                       "stato esportato.\r\n\r\n%1").arg(journalError));
            return;
        }
        more.append(sheet);
    }
    QByteArray workbook;
    QString error;
    QString fileName = table.fileName;
    // Only a final ".xls" is replaced: "Elenco.xls" becomes "Elenco.xlsx", and a name already
    // ending in ".xlsx" stays as it is.
    fileName.replace(QRegularExpression(QStringLiteral("\\.xls$")), QStringLiteral(".xlsx"));
    const QString path = ProgramFolder() + fileName;
    // The file is written only if the workbook was built, because the second call is skipped when
    // the first fails. Either one leaves its reason in error.
    if (!XlsxFile::Build(table.worksheet, ExportTables::ExportColumns(table), rows, more, workbook, error)
        || !SafeFile::Write(path, workbook, &error)) {
        MessageBox::ShowPlain(this, QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                                   "Accertarsi che il file di Excel non sia già aperto.\n\r\n\r%1")
                                        .arg(error));
        return;
    }
    QString esito = QStringLiteral("Esportate %1 schede in %2.").arg(rows.size()).arg(fileName);
    // The list holds one sheet at most, and each of its rows is one changed field.
    if (!more.isEmpty())
        esito += QStringLiteral(" Foglio Variazioni: %1 campi cambiati.").arg(more.first().rows.size());
    if (!skipped.isEmpty())
        esito += QStringLiteral(" Righe dello storico illeggibili, saltate: %1.").arg(skipped.size());
    // Show replaces the message along with the table, so the whole text is put together first.
    Show(Mode::None, {}, {}, esito);
    if (MessageBox::Confirm(this, QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\n"
                                                 "Si vuole aprire il file di Excel?")))
        TExcelExport::OpenExported(this, path);
}

// The history window gets both the path and the shown name, and is deleted here once the user
// closes it.
void TfrmStrumenti::btnStoricoClick()
{
    if (!RequireArchive())
        return;
    auto *window = new TfrmStoricoArchivio(ArchivioScelto(), cmbArchivio->currentText(), this);
    Modal::Exec(window);
    delete window;
}
