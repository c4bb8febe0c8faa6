/*
 * Runs the backup window and the copy made when the program ends. The window's three groups work
 * separately: one makes a copy now, one stores the automatic copy's settings, one restores. For a
 * restore, LoadCopy checks the chosen file and keeps the outcome in m_copy and its path in
 * m_copyPath; FillArchivi shows that outcome, and btnRipristinaClick acts on it after a
 * confirmation. Long operations run on the calling thread and report through Progress, which keeps
 * the window painted and carries a cancellation back to them.
 */
#include "backup/ui/TfrmCopia.h"
#include "widgets/PlainButton.h"

#include "access/PasswordStore.h"
#include "archives/ArchiveNames.h"
#include "backup/AutoCopy.h"
#include "backup/HandOver.h"
#include "base/ProgramFolder.h"
#include "editor/Attachments.h"
#include "widgets/FileDialog.h"
#include "widgets/Guard.h"
#include "widgets/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {


// The object name is the same as the member's name, so the field can be found by it; the parent
// owns the widget.
QLineEdit *Edit(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// Only 1 takes the singular, so zero gives "0 schede".
QString Schede(qint64 n)
{
    return n == 1 ? QStringLiteral("1 scheda") : QStringLiteral("%1 schede").arg(n);
}

// An invalid time gives an empty cell instead of a made-up date.
QString Shown(const QDateTime &t)
{
    return t.isValid() ? t.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
}

// A progress bar for work that takes more than a moment, with Annulla.
class Progress
{
public:
    // The scale is fixed at 1000 steps whatever the size of the work, since the totals are 64-bit
    // and a progress bar takes int. Auto close and auto reset are off because the dialog would
    // otherwise reset itself on reaching 1000, while the work may still be finishing; it goes away
    // when this object is destroyed.
    Progress(QWidget *parent, const QString &text)
        : m_dialog(text, QStringLiteral("Annulla"), 0, 1000, parent)
    {
        m_dialog.setWindowTitle(QStringLiteral(" Vellora"));
        m_dialog.setWindowModality(Qt::WindowModal);
        // Work expected to end within 400 milliseconds shows no dialog at all.
        m_dialog.setMinimumDuration(400);
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
        m_dialog.setValue(0);
    }
    // The function returned holds a pointer to this object, so it must not be called after the
    // Progress is gone. Its result is true to go on and false once Annulla was pressed.
    Backup::Progress callback()
    {
        return [this](qint64 done, qint64 total) {
            // Scales to thousandths: 250 done of 2000 gives 125. A total of zero shows 0 and
            // avoids a division by zero.
            m_dialog.setValue(total > 0 ? int(done * 1000 / total) : 0);
            // The work occupies the interface thread, so without this call the dialog would not
            // repaint reliably or notice a click on Annulla. It also means that other handlers can
            // run in the middle of the work.
            QCoreApplication::processEvents();
            return !m_dialog.wasCanceled();
        };
    }

private:
    QProgressDialog m_dialog;
};

} // namespace

TfrmCopia::TfrmCopia(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCopia"));
    setWindowTitle(QStringLiteral(" Copia di sicurezza e ripristino"));
    resize(860, 640);
    // The saved folder is proposed both for a copy made now and for the automatic one; after that
    // the two fields are independent.
    const AutoCopy::Settings automatic = AutoCopy::Load(ProgramFolder());

    // --- Copia di sicurezza
    auto *copia = new QGroupBox(QStringLiteral("Copia di sicurezza"), this);
    txtDestinazione = Edit("txtDestinazione", copia);
    txtDestinazione->setPlaceholderText(QStringLiteral("la cartella di una chiavetta USB o una cartella condivisa"));
    txtDestinazione->setText(QDir::toNativeSeparators(automatic.folder));
    txtDestinazione->selectAll(); // typing replaces the proposed folder
    btnSfoglia = PlainButton(QStringLiteral("Sfoglia..."), "btnSfoglia", copia);
    cmbContenuto = new QComboBox(copia);
    cmbContenuto->setObjectName(QStringLiteral("cmbContenuto"));
    // The empty item data stands for the whole folder; btnCopiaClick takes it as "no single
    // condominium".
    cmbContenuto->addItem(QStringLiteral("Tutti i condomini, la password, gli allegati e le esportazioni"), QString());
    // The last four characters, the ".vlr" extension, are cut from both the text and the data:
    // "Rossi.vlr" becomes "Rossi". HandOver::MakeFiles adds the extension again, so the data must
    // stay without it.
    for (const QString &name : ArchiveNames::List(ProgramFolder()))
        cmbContenuto->addItem(QStringLiteral("Passaggio di consegne: %1").arg(name.chopped(4)), name.chopped(4));
    btnCopia = PlainButton(QStringLiteral("Esegui la copia"), "btnCopia", copia);
    auto *copiaLayout = new QGridLayout(copia);
    copiaLayout->addWidget(new QLabel(QStringLiteral("Cartella di destinazione:"), copia), 0, 0);
    copiaLayout->addWidget(txtDestinazione, 0, 1);
    copiaLayout->addWidget(btnSfoglia, 0, 2);
    copiaLayout->addWidget(new QLabel(QStringLiteral("Contenuto:"), copia), 1, 0);
    copiaLayout->addWidget(cmbContenuto, 1, 1);
    copiaLayout->addWidget(btnCopia, 1, 2);

    // --- Copia automatica
    auto *auto_ = new QGroupBox(QStringLiteral("Copia automatica"), this);
    chkAutomatica = new QCheckBox(QStringLiteral("Alla chiusura del programma, al massimo una volta al giorno"), auto_);
    chkAutomatica->setObjectName(QStringLiteral("chkAutomatica"));
    chkAutomatica->setChecked(automatic.enabled);
    txtCartellaAuto = Edit("txtCartellaAuto", auto_);
    txtCartellaAuto->setText(QDir::toNativeSeparators(automatic.folder));
    btnSfogliaAuto = PlainButton(QStringLiteral("Sfoglia..."), "btnSfogliaAuto", auto_);
    spnConserva = new QSpinBox(auto_);
    spnConserva->setObjectName(QStringLiteral("spnConserva"));
    // The range must be set before the value, because a spin box forces the value into the range
    // it has at that moment.
    spnConserva->setRange(AutoCopy::MinKeep, AutoCopy::MaxKeep);
    spnConserva->setValue(automatic.keep);
    btnSalvaAuto = PlainButton(QStringLiteral("Salva impostazione"), "btnSalvaAuto", auto_);
    auto *autoLayout = new QGridLayout(auto_);
    autoLayout->addWidget(chkAutomatica, 0, 0, 1, 3);
    autoLayout->addWidget(new QLabel(QStringLiteral("Cartella delle copie:"), auto_), 1, 0);
    autoLayout->addWidget(txtCartellaAuto, 1, 1);
    autoLayout->addWidget(btnSfogliaAuto, 1, 2);
    auto *keepRow = new QHBoxLayout;
    keepRow->addWidget(new QLabel(QStringLiteral("Copie da conservare:"), auto_));
    keepRow->addWidget(spnConserva);
    keepRow->addStretch(1);
    autoLayout->addLayout(keepRow, 2, 0, 1, 2);
    autoLayout->addWidget(btnSalvaAuto, 2, 2);

    // --- Ripristino
    auto *ripristino = new QGroupBox(QStringLiteral("Ripristino"), this);
    txtCopia = Edit("txtCopia", ripristino);
    txtCopia->setPlaceholderText(QStringLiteral("il file Vellora-copia-....zip"));
    btnScegliCopia = PlainButton(QStringLiteral("Scegli la copia..."), "btnScegliCopia", ripristino);
    lblCopia = new QLabel(QStringLiteral("Scegliere il file della copia da ripristinare."), ripristino);
    lblCopia->setObjectName(QStringLiteral("lblCopia"));
    lblCopia->setWordWrap(true);
    grdContenuto = new QTableWidget(0, 4, ripristino);
    grdContenuto->setObjectName(QStringLiteral("grdContenuto"));
    grdContenuto->setHorizontalHeaderLabels({QStringLiteral("Condominio"), QStringLiteral("Schede nella copia"),
                                             QStringLiteral("Data nella copia"), QStringLiteral("Nella cartella del programma")});
    grdContenuto->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdContenuto->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdContenuto->verticalHeader()->setVisible(false);
    grdContenuto->horizontalHeader()->setStretchLastSection(true);
    // Tab leaves the table, to the next control, as everywhere else in the window.
    grdContenuto->setTabKeyNavigation(false);
    grdContenuto->setColumnWidth(0, 260);
    grdContenuto->setColumnWidth(1, 130);
    grdContenuto->setColumnWidth(2, 140);
    lblAltri = new QLabel(ripristino);
    lblAltri->setObjectName(QStringLiteral("lblAltri"));
    lblAltri->setWordWrap(true);
    chkTutto = new QCheckBox(QStringLiteral("Ripristina tutto (altrimenti solo i condomini spuntati)"), ripristino);
    chkTutto->setObjectName(QStringLiteral("chkTutto"));
    chkTutto->setChecked(true);
    btnRipristina = PlainButton(QStringLiteral("Ripristina"), "btnRipristina", ripristino);
    // Stays off until LoadCopy has found a copy that passes the check.
    btnRipristina->setEnabled(false);
    auto *ripristinoLayout = new QGridLayout(ripristino);
    ripristinoLayout->addWidget(new QLabel(QStringLiteral("Copia da ripristinare:"), ripristino), 0, 0);
    ripristinoLayout->addWidget(txtCopia, 0, 1);
    ripristinoLayout->addWidget(btnScegliCopia, 0, 2);
    ripristinoLayout->addWidget(lblCopia, 1, 0, 1, 3);
    ripristinoLayout->addWidget(grdContenuto, 2, 0, 1, 3);
    ripristinoLayout->addWidget(lblAltri, 3, 0, 1, 3);
    ripristinoLayout->addWidget(chkTutto, 4, 0, 1, 2);
    ripristinoLayout->addWidget(btnRipristina, 4, 2);
    ripristinoLayout->setColumnStretch(1, 1);

    btnChiudi = PlainButton(QStringLiteral("Chiudi"), "btnChiudi", this);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnChiudi);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(copia);
    layout->addWidget(auto_);
    // The restore group takes the spare height, so enlarging the window gives more room to the
    // table.
    layout->addWidget(ripristino, 1);
    layout->addLayout(bottom);

    GuardedConnect(btnSfoglia, &QPushButton::clicked, this, &TfrmCopia::btnSfogliaClick);
    GuardedConnect(btnCopia, &QPushButton::clicked, this, &TfrmCopia::btnCopiaClick);
    GuardedConnect(btnSfogliaAuto, &QPushButton::clicked, this, &TfrmCopia::btnSfogliaAutoClick);
    GuardedConnect(btnSalvaAuto, &QPushButton::clicked, this, &TfrmCopia::btnSalvaAutoClick);
    GuardedConnect(btnScegliCopia, &QPushButton::clicked, this, &TfrmCopia::btnScegliCopiaClick);
    // This signal comes on Enter and also when the field loses the focus, so the handler has to
    // cope with being called for a path already loaded.
    GuardedConnect(txtCopia, &QLineEdit::editingFinished, this, &TfrmCopia::txtCopiaEditingFinished);
    GuardedConnect(btnRipristina, &QPushButton::clicked, this, &TfrmCopia::btnRipristinaClick);
    // Closing saves nothing: changes to the automatic copy are stored only by btnSalvaAutoClick.
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
}

// A cancelled choice comes back empty and leaves the field as it was. Paths are shown with the
// system's separators and turned back to '/' before use.
void TfrmCopia::btnSfogliaClick()
{
    const QString folder = FileDialog::GetExistingDirectory(this, QStringLiteral("Cartella in cui scrivere la copia"),
                                                            txtDestinazione->text());
    if (!folder.isEmpty())
        txtDestinazione->setText(QDir::toNativeSeparators(folder));
}

void TfrmCopia::btnSfogliaAutoClick()
{
    const QString folder = FileDialog::GetExistingDirectory(this, QStringLiteral("Cartella delle copie automatiche"),
                                                            txtCartellaAuto->text());
    if (!folder.isEmpty())
        txtCartellaAuto->setText(QDir::toNativeSeparators(folder));
}

// Checks the destination, prepares the hand-over documents if one condominium is chosen, makes the
// copy and then tells the outcome. Each failure ends the method with its own message.
void TfrmCopia::btnCopiaClick()
{
    const QString destination = txtDestinazione->text().trimmed();
    if (destination.isEmpty()) {
        MessageBox::ShowWarning(this, QStringLiteral("Scegliere la cartella in cui scrivere la copia di sicurezza."));
        txtDestinazione->setFocus();
        return;
    }
    // False for a missing path and also for one that names a file; the folder is not created here.
    if (!QFileInfo(QDir::fromNativeSeparators(destination)).isDir()) {
        MessageBox::ShowWarning(this, QStringLiteral("La cartella %1 non esiste: sceglierne una esistente.").arg(destination));
        txtDestinazione->setFocus();
        return;
    }
    Backup::CopyOptions options;
    options.programFolder = ProgramFolder();
    options.destination = QDir::fromNativeSeparators(destination);
    options.condominio = cmbContenuto->currentData().toString();
    // Declared outside the block below because its destructor deletes the folder: extraFiles
    // refers to files inside it, and they must still exist when MakeCopy reads them. It is removed
    // on each way out of the method.
    QTemporaryDir handOver;
    if (!options.condominio.isEmpty()) {
        QString error;
        if (!handOver.isValid())
            error = handOver.errorString();
        else
            HandOver::MakeFiles(options.programFolder, options.condominio, handOver.path(), options.extraFiles, error);
        // The text decides, not the result of MakeFiles: each failure there leaves a non-empty
        // reason, and success leaves it empty.
        if (!error.isEmpty()) {
            MessageBox::ShowError(this, QStringLiteral("Impossibile preparare il passaggio di consegne di %1:\r\n%2")
                                            .arg(options.condominio, error));
            return;
        }
    }
    Backup::CopyResult result;
    {
        // The inner block destroys the progress dialog before a message box opens, so the two are
        // never on screen together.
        Progress progress(this, QStringLiteral("Copia di sicurezza in corso..."));
        result = Backup::MakeCopy(options, progress.callback());
    }
    // Tested before ok, so that a cancellation is told as information and not as an error.
    if (result.cancelled) {
        MessageBox::ShowInformation(this, QStringLiteral("Copia di sicurezza annullata: non è stato scritto nulla."));
        return;
    }
    if (!result.ok) {
        MessageBox::ShowError(this, result.error);
        return;
    }
    QString text = QStringLiteral("Copia di sicurezza completata: %1 %2, %3.\r\n\r\nFile: %4")
                       .arg(result.archives)
                       .arg(result.archives == 1 ? QStringLiteral("condominio") : QStringLiteral("condomini"))
                       .arg(Schede(result.records), QDir::toNativeSeparators(result.zipPath));
    // Files left out do not make the copy fail, but they are named so that the user knows what it
    // lacks.
    if (!result.skipped.isEmpty())
        text += QStringLiteral("\r\n\r\nNon copiati perché non sono file normali o il loro nome non è ammesso: %1").arg(result.skipped.join(QStringLiteral(", ")));
    MessageBox::ShowInformation(this, text);
}

void TfrmCopia::btnSalvaAutoClick()
{
    AutoCopy::Settings settings;
    settings.enabled = chkAutomatica->isChecked();
    settings.folder = QDir::fromNativeSeparators(txtCartellaAuto->text().trimmed());
    settings.keep = spnConserva->value();
    // The folder has to exist only when the automatic copy is being turned on. Turning it off is
    // accepted with an empty or vanished folder, for example a USB stick no longer plugged in.
    if (settings.enabled && (settings.folder.isEmpty() || !QFileInfo(settings.folder).isDir())) {
        MessageBox::ShowWarning(this, QStringLiteral("Scegliere una cartella esistente per le copie automatiche."));
        txtCartellaAuto->setFocus();
        return;
    }
    QString error;
    if (!AutoCopy::Save(ProgramFolder(), settings, &error)) {
        MessageBox::ShowError(this, error);
        return;
    }
    MessageBox::ShowInformation(this, settings.enabled
                                          ? QStringLiteral("Copia automatica attivata: alla chiusura del programma, una "
                                                           "copia al giorno in %1; si conservano le ultime %2.")
                                                .arg(QDir::toNativeSeparators(settings.folder))
                                                .arg(settings.keep)
                                          : QStringLiteral("Copia automatica disattivata."));
}

// Loads the chosen file even if it is the one already loaded, which makes this the way to check
// the same path again.
void TfrmCopia::btnScegliCopiaClick()
{
    const QString path = FileDialog::GetOpenFileName(this, QStringLiteral("Copia da ripristinare"),
                                                     QStringLiteral("Copie di sicurezza (*.zip)"));
    if (path.isEmpty())
        return;
    txtCopia->setText(QDir::toNativeSeparators(path));
    LoadCopy(QDir::fromNativeSeparators(path));
}

void TfrmCopia::txtCopiaEditingFinished()
{
    const QString path = QDir::fromNativeSeparators(txtCopia->text().trimmed());
    // Leaving the field without a change must not repeat a check that may take long. An emptied
    // field is ignored too, so the copy loaded before stays in force.
    if (!path.isEmpty() && path != m_copyPath)
        LoadCopy(path);
}

// Checks the file and brings the button, the description and the table in line with the result. A
// file that can be read but fails the check is still listed, with its problems, while the restore
// stays off.
void TfrmCopia::LoadCopy(const QString &path)
{
    // Set before the check, whose progress callback processes events: if the dialog takes the
    // focus from txtCopia, editingFinished finds the same path here and does not start a second
    // check.
    m_copyPath = path;
    {
        Progress progress(this, QStringLiteral("Verifica della copia in corso..."));
        m_copy = Backup::Verify(path, progress.callback());
    }
    btnRipristina->setEnabled(m_copy.ok());
    if (!m_copy.readable) {
        lblCopia->setText(m_copy.error);
        // The error was taken first, since this empties m_copy. FillArchivi then finds no entries
        // and clears what an earlier copy had left in the table and in lblAltri.
        m_copy = Backup::Verification();
        FillArchivi();
        return;
    }
    // The manifest holds the date as text, which is parsed and written again in the Italian order.
    // Text that does not fit the pattern gives an invalid date and so an empty string.
    QString text = QStringLiteral("Copia del %1 fatta sulla postazione %2.")
                       .arg(QDateTime::fromString(m_copy.manifest.date, QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                .toString(QStringLiteral("dd/MM/yyyy 'alle' HH:mm")),
                            m_copy.manifest.workstation);
    if (!m_copy.manifest.condominio.isEmpty())
        text += QStringLiteral(" Passaggio di consegne del condominio %1.").arg(m_copy.manifest.condominio);
    if (m_copy.ok()) {
        text += m_copy.entries.size() == 1
                    ? QStringLiteral(" Verificata: il file corrisponde all'elenco.")
                    : QStringLiteral(" Verificata: tutti i %1 file corrispondono all'elenco.").arg(m_copy.entries.size());
    } else {
        // One line for each problem, so the user sees all of them and not just the first.
        QStringList lines;
        for (const Backup::Problem &p : m_copy.problems)
            lines << Backup::ProblemText(p);
        text += QStringLiteral("\nLa copia NON ha superato la verifica e non può essere ripristinata:\n") + lines.join(QLatin1Char('\n'));
    }
    lblCopia->setText(text);
    FillArchivi();
}

// Rebuilds the table and lblAltri from m_copy and from the present state of the program folder. It
// is called after a load and again after a restore, and each call ticks every row anew.
void TfrmCopia::FillArchivi()
{
    const QList<Backup::ArchiveInCopy> archives = Backup::Archives(m_copy, ProgramFolder());
    grdContenuto->setRowCount(int(archives.size()));
    for (int row = 0; row < archives.size(); ++row) {
        const Backup::ArchiveInCopy &a = archives[row];
        auto *name = new QTableWidgetItem(a.name.chopped(4));
        // The cell shows the name without its extension, but the full name is kept here because
        // btnRipristinaClick passes it on to select the archives.
        name->setData(Qt::UserRole, a.name);
        name->setFlags(name->flags() | Qt::ItemIsUserCheckable);
        name->setCheckState(Qt::Checked);
        grdContenuto->setItem(row, 0, name);
        grdContenuto->setItem(row, 1, new QTableWidgetItem(QString::number(a.records)));
        grdContenuto->setItem(row, 2, new QTableWidgetItem(Shown(a.modified)));
        // The last column compares with the archive of the same name in the program folder, so
        // that the user can notice when the one about to be replaced is newer or has more records.
        grdContenuto->setItem(row, 3, new QTableWidgetItem(
                                          a.present ? QStringLiteral("%1, %2 (sarà sostituito)")
                                                          .arg(Schede(a.presentRecords), Shown(a.presentModified))
                                                    : QStringLiteral("non presente")));
    }
    // Sorts the entries that the table does not show. The order of the tests matters: whatever
    // lies in the attachments folder counts as an attachment, whatever its extension, and only the
    // rest is compared with the password file and the archives.
    int attachments = 0, others = 0;
    bool store = false;
    for (const Backup::Entry &e : m_copy.entries) {
        // Only the last part of the folder's path is compared, since entries are relative: if the
        // folder is "/p/Doc", then "Doc/a.pdf" counts. The added '/' keeps "Doc2/a.pdf" out.
        if (e.path.startsWith(QDir(Attachments::Folder()).dirName() + QLatin1Char('/')))
            ++attachments;
        else if (e.path == QFileInfo(PasswordStore::Path()).fileName())
            store = true;
        else if (!e.path.endsWith(QLatin1String(".vlr"), Qt::CaseInsensitive) && !e.path.contains(QLatin1String(".vlr.")))
            ++others;
    }
    if (m_copy.entries.isEmpty()) {
        lblAltri->clear();
        return;
    }
    // The empty list selects everything, so this number is for a full restore and does not follow
    // chkTutto or the ticks.
    const QStringList replaced = Backup::WouldReplace(Backup::Selection(m_copy, {}), ProgramFolder());
    lblAltri->setText(QStringLiteral("La copia contiene anche: %1%2 documenti allegati, %3 altri file. "
                                     "Nella cartella del programma ripristinare tutto sostituirebbe %4 file.")
                          .arg(store ? QStringLiteral("la password, ") : QString())
                          .arg(attachments)
                          .arg(others)
                          .arg(replaced.size()));
}

// Works out what is to be restored, shows what would be replaced, and starts only after the
// confirmation. The check on m_copy is repeated here because the method is a public slot and can
// be called without the button.
void TfrmCopia::btnRipristinaClick()
{
    if (!m_copy.ok()) {
        MessageBox::ShowWarning(this, QStringLiteral("Scegliere una copia che abbia superato la verifica."));
        return;
    }
    QStringList only;
    if (!chkTutto->isChecked()) {
        for (int row = 0; row < grdContenuto->rowCount(); ++row)
            if (grdContenuto->item(row, 0)->checkState() == Qt::Checked)
                only << grdContenuto->item(row, 0)->data(Qt::UserRole).toString();
        // An empty list means "everything" to Selection and Restore, so going on with no row
        // ticked would restore the whole copy instead of nothing.
        if (only.isEmpty()) {
            MessageBox::ShowWarning(this, QStringLiteral("Spuntare almeno un condominio da ripristinare."));
            return;
        }
    }
    const QStringList paths = Backup::Selection(m_copy, only);
    // Asked again at this moment, so the question reflects the folder as it is now and not as it
    // was when the copy was loaded.
    const QStringList replaced = Backup::WouldReplace(paths, ProgramFolder());
    QString question = QStringLiteral("Ripristinare %1 file dalla copia?").arg(paths.size());
    if (!replaced.isEmpty()) {
        // At most eight names are listed, to keep the question readable: with 11 files, eight are
        // shown and then "... e altri 3".
        QStringList shown = replaced.mid(0, 8);
        if (replaced.size() > 8)
            shown << QStringLiteral("... e altri %1").arg(replaced.size() - 8);
        question += QStringLiteral("\r\n\r\nSaranno sostituiti questi file della cartella del programma:\r\n%1\r\n\r\n"
                                   "I file attuali saranno spostati nella cartella Ripristino-precedente-... "
                                   "della cartella del programma.")
                        .arg(shown.join(QStringLiteral("\r\n")));
    }
    if (!MessageBox::ConfirmIrreversible(this, question))
        return;
    Backup::RestoreResult result;
    {
        Progress progress(this, QStringLiteral("Ripristino in corso..."));
        // Restore gets the path and the choice, not the list worked out above, which serves only
        // for the question.
        result = Backup::Restore(m_copyPath, ProgramFolder(), only, progress.callback());
    }
    if (result.cancelled) {
        MessageBox::ShowInformation(this, QStringLiteral("Ripristino annullato: la cartella del programma non è stata toccata."));
        return;
    }
    if (!result.ok) {
        // The replacement works on a temporary copy, because QString::replace changes the string
        // it is called on.
        MessageBox::ShowError(this, QString(result.error).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
        return;
    }
    QString text = result.restored.size() == 1
                       ? QStringLiteral("Ripristino completato: 1 file ripristinato.")
                       : QStringLiteral("Ripristino completato: %1 file ripristinati.").arg(result.restored.size());
    if (!result.previousFolder.isEmpty())
        text += QStringLiteral("\r\nI file sostituiti sono nella cartella %1.")
                    .arg(QDir::toNativeSeparators(QDir::cleanPath(result.previousFolder)));
    MessageBox::ShowInformation(this, text);
    // The folder has changed, so the column on the present archives is read again; the ticks go
    // back to all set.
    FillArchivi();
}

// Needs no window: the dialogs have no parent. Nothing is returned, so the caller goes on closing
// whatever the outcome.
void AutomaticCopyAtEnd(const QString &programFolder)
{
    const AutoCopy::Settings settings = AutoCopy::Load(programFolder);
    if (!AutoCopy::Due(settings, QDate::currentDate()))
        return;
    // The condominium is left empty, which asks for a copy of everything, as the first choice in
    // the window does.
    Backup::CopyOptions options;
    options.programFolder = programFolder;
    options.destination = settings.folder;
    Backup::CopyResult result;
    {
        Progress progress(nullptr, QStringLiteral("Copia automatica di sicurezza in corso..."));
        result = Backup::MakeCopy(options, progress.callback());
    }
    if (result.ok) {
        // Old copies are removed only after a new one has succeeded, so a series of failures does
        // not use up the good copies. A cancellation removes nothing and is not reported, since
        // the user asked for it.
        AutoCopy::Prune(settings.folder, settings.keep);
    } else if (!result.cancelled) {
        MessageBox::ShowError(nullptr, QStringLiteral("La copia automatica di sicurezza non è riuscita.\r\n%1").arg(result.error));
    }
}
