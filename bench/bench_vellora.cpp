// Figures for the performance targets: each archive-wide operation against
// the time it takes to read the same archive's bytes from a warm cache, on
// archives of 1,000, 10,000 and 100,000 records, all in one run (the registry
// export against its own yardstick, the read followed by the export's bytes
// written through SafeFile); and the program's start-up against a Qt window
// showing one label.
//
// Windows are driven through their own code (show, buttons, the list page's
// loader) on the offscreen platform, with every message box answered from
// the testing queue and the desktop opener replaced, so nothing blocks.
//
// Own options (besides Google Benchmark's):
//   --sizes=1000,10000,100000   archive sizes to measure
//   --startup-runs=N            launches per start-up probe (0 skips them)
// Exit status: 0 every target met, 3 a target missed, 1 a benchmark failed
// (its check found a wrong result), 2 bad usage.
#include "ArchiveGenerator.h"
#include "cli_compare.h"

#include "base/ProgramFolder.h"
#include "base/TMisc.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/PictureButton.h"
#include "widgets/PrintDialog.h"
#include "app/ui/WindowRegistry.h"
#include "archives/ui/TfrmApriRegistro.h"
#include "editor/ui/TfrmProprietari.h"
#include "lookup/RecordLoader.h"
#include "lookup/SearchFilter.h"
#include "lookup/ui/RecordListPage.h"
#include "lookup/ui/TfrmApriCondomino.h"
#include "lookup/ui/TfrmTrovaCondomini.h"
#include "output/ExcelFile.h"
#include "output/ExportTables.h"
#include "output/ui/ExportGridModel.h"
#include "output/ui/TfrmExpRegistro.h"
#include "storage/SafeFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <map>
#include <memory>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// ---------------------------------------------------------------------------
// Archives and the program folder

struct Setup {
    QTemporaryDir dir;
    std::map<int, GeneratedArchive> archives;
    QStringList opened; // what the export handed to the desktop opener
};
Setup *g_setup = nullptr;

const GeneratedArchive &Archive(int records)
{
    auto it = g_setup->archives.find(records);
    if (it == g_setup->archives.end()) {
        const QString path = g_setup->dir.filePath(QStringLiteral("Condominio %1.vlr").arg(records));
        QElapsedTimer t;
        t.start();
        GeneratedArchive a = ArchiveGenerator::Write(path, records);
        std::fprintf(stderr, "archive of %d records written in %.1f s (%d visible, %d search results)\n", records,
                     t.elapsed() / 1000.0, a.visible, a.searchMatches);
        it = g_setup->archives.emplace(records, std::move(a)).first;
    }
    return it->second;
}

QString ExportPath() { return ProgramFolder() + ExportTables::Registro().fileName; }

// ---------------------------------------------------------------------------
// Waiting for a window to be on screen

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintCounter() override
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint)
            ++count;
        return false;
    }

private:
    QPointer<QWidget> m_widget;
};

// Runs the event loop until the widget has been painted (false after ten
// seconds without a paint).
bool WaitPainted(const PaintCounter &counter)
{
    QElapsedTimer t;
    t.start();
    while (counter.count == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (t.elapsed() > 10000)
            return false;
    }
    return true;
}

// Deletes a per-use window as its caller does after the showing.
template <typename W> void Dispose(W *w)
{
    w->close();
    delete w;
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------------------
// Benchmarks

// The archive's bytes read once from the (warm) page cache, streamed through
// the buffer given (128 records: the read-ahead of the program's own archive
// reader). False when the file cannot be read whole.
bool ReadArchive(const GeneratedArchive &a, QByteArray &buffer)
{
    QFile f(a.path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    qint64 got = 0, n = 0;
    while ((n = f.read(buffer.data(), buffer.size())) > 0) {
        got += n;
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    return got == qint64(a.records) * TScheda::Size;
}

// The yardstick: the archive's bytes read as above. This is the least any
// archive-wide operation has to do, and it grows linearly.
void Baseline(benchmark::State &state, int records)
{
    const GeneratedArchive &a = Archive(records);
    QByteArray buffer(128 * TScheda::Size, '\0');
    for (auto _ : state) {
        if (!ReadArchive(a, buffer)) {
            state.SkipWithError("cannot read the whole archive");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * qint64(records) * TScheda::Size);
}

// For comparison only: the whole file into one buffer allocated and touched
// beforehand. On this kind of virtual machine a copy that large is slowed by
// the memory system (at 100,000 records several times the streamed read).
void BaselineWhole(benchmark::State &state, int records)
{
    const GeneratedArchive &a = Archive(records);
    const qint64 expected = qint64(records) * TScheda::Size;
    QByteArray buffer(expected, '\0');
    for (auto _ : state) {
        QFile f(a.path);
        if (!f.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot open the archive");
            break;
        }
        qint64 got = 0;
        while (got < expected) {
            const qint64 n = f.read(buffer.data() + got, expected - got);
            if (n <= 0)
                break;
            got += n;
        }
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
        if (got != expected) {
            state.SkipWithError("the archive does not have the expected size");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * expected);
}

// For comparison only: the same bytes read into a new buffer each time
// (QFile::readAll), page faults included.
void BaselineReadAll(benchmark::State &state, int records)
{
    const GeneratedArchive &a = Archive(records);
    const qint64 expected = qint64(records) * TScheda::Size;
    for (auto _ : state) {
        QFile f(a.path);
        if (!f.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot open the archive");
            break;
        }
        const QByteArray bytes = f.readAll();
        benchmark::DoNotOptimize(bytes.constData());
        if (bytes.size() != expected) {
            state.SkipWithError("short read");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * expected);
}

// The record list window over the archive, as the editor's "Apri" opens
// it, shown and painted once.
TfrmApriCondomino *OpenListWindow(const QString &path)
{
    frmProprietari->lblFile = path;
    auto *w = new TfrmApriCondomino(frmProprietari);
    w->SetEditor(frmProprietari);
    PaintCounter painted(w->lstRecords->viewport());
    w->show();
    WaitPainted(painted);
    return w;
}

// ---------------------------------------------------------------------------
// Operations timed in turn with their yardstick
//
// The speed of this machine drifts from second to second. An operation and
// its yardstick timed one after the other, many times over, and compared by
// their medians, are seen at the same speeds; a batch of each would compare
// one batch's slow second with the other's quick one.

// Seconds of every timing, by name ("list_window", "list_window.read", ...),
// then by archive size.
std::map<std::string, std::map<int, std::vector<double>>> g_paired;

double SecondsSince(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e9; }

// From the editor's "Apri": the window created, filled from the archive
// (read, sorted, lines into the list) and painted; each time after a plain
// read of the same archive, timed on its own.
void ListWindow(benchmark::State &state, int records)
{
    const GeneratedArchive &a = Archive(records);
    frmProprietari->lblFile = a.path;
    QByteArray buffer(128 * TScheda::Size, '\0');
    std::vector<double> &reads = g_paired["list_window.read"][records];
    std::vector<double> &times = g_paired["list_window"][records];
    Dispose(OpenListWindow(a.path)); // the glyph caches, as any later showing finds them
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const bool read = ReadArchive(a, buffer);
        const double readSeconds = SecondsSince(t);
        t.restart();
        auto *w = new TfrmApriCondomino(frmProprietari);
        w->SetEditor(frmProprietari);
        PaintCounter painted(w->lstRecords->viewport());
        w->show();
        const bool ok = WaitPainted(painted);
        const double seconds = SecondsSince(t);
        const int count = w->lstRecords->count();
        Dispose(w);
        if (!read || !ok || count != a.visible) {
            state.SkipWithError(!read ? "cannot read the whole archive"
                                : ok  ? "the list does not hold every visible record"
                                      : "the list was never painted");
            break;
        }
        state.SetIterationTime(seconds);
        reads.push_back(readSeconds);
        times.push_back(seconds);
    }
    state.counters["lines"] = a.visible;
}

// From "Cerca" with two filters typed (town and title of possession) to the
// result page painted; each time after a plain read of the same archive,
// timed on its own once the window is on screen with its filters typed.
// Returns false (error set) on a wrong result.
bool SearchRound(const GeneratedArchive &a, QByteArray &buffer, double *readSeconds, double *seconds,
                 std::string &error)
{
    auto *w = new TfrmTrovaCondomini(frmProprietari);
    w->SetEditor(frmProprietari);
    w->lblMemory = QStringLiteral("proprietari");
    {
        PaintCounter shown(w);
        w->show();
        WaitPainted(shown);
    }
    w->txtCitta->setText(ArchiveGenerator::SearchTown);
    w->txtTitolo->setText(ArchiveGenerator::SearchTitle);
    auto painted = std::make_unique<PaintCounter>(w->lstRecords->viewport());

    QElapsedTimer t;
    t.start();
    const bool read = ReadArchive(a, buffer);
    *readSeconds = SecondsSince(t);
    t.restart();
    w->btnCerca->click();
    const bool ok = WaitPainted(*painted);
    *seconds = SecondsSince(t);

    painted.reset();
    const int count = w->lstRecords->count();
    const bool onResults = w->panContainer->isVisible() && !w->panAvvio->isVisible();
    const QString countLine = w->lblTrovate->text();
    Dispose(w);
    if (!read) {
        error = "cannot read the whole archive";
        return false;
    }
    if (!ok || !onResults || count != a.searchMatches ||
        countLine != QStringLiteral("Il presente riepilogo contiene %1 schede").arg(a.searchMatches)) {
        error = "the search did not show the expected results";
        return false;
    }
    return true;
}

void SearchWindow(benchmark::State &state, int records)
{
    const GeneratedArchive &a = Archive(records);
    frmProprietari->lblFile = a.path;
    QByteArray buffer(128 * TScheda::Size, '\0');
    std::vector<double> &reads = g_paired["search_window.read"][records];
    std::vector<double> &times = g_paired["search_window"][records];
    double readSeconds = 0, seconds = 0;
    std::string error;
    // One round first, not kept: the caches and the glyphs.
    if (!SearchRound(a, buffer, &readSeconds, &seconds, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        if (!SearchRound(a, buffer, &readSeconds, &seconds, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(seconds);
        reads.push_back(readSeconds);
        times.push_back(seconds);
    }
    state.counters["results"] = a.searchMatches;
}

// The search the window runs, without the window: read, filter, sort.
void SearchCore(benchmark::State &state, int records)
{
    const GeneratedArchive &a = Archive(records);
    SearchFilter::Texts filters;
    filters[2] = ArchiveGenerator::SearchTown;  // Citta
    filters[4] = ArchiveGenerator::SearchTitle; // Titolo
    if (SearchFilter::FieldOf(2) != TScheda::Citta || SearchFilter::FieldOf(4) != TScheda::Titolo) {
        state.SkipWithError("filter order changed");
        return;
    }
    const int threshold = SearchFilter::Threshold(filters);
    for (auto _ : state) {
        const QList<ListLine> lines = SearchFilter::Search(a.path, filters, threshold);
        if (lines.size() != a.searchMatches) {
            state.SkipWithError("wrong number of results");
            break;
        }
    }
}

// The size of the registry export of an archive, in bytes: the file made
// once, counted instead of written; -1 when it cannot be made.
qint64 ExportFileSize(const GeneratedArchive &a)
{
    static std::map<int, qint64> sizes;
    auto it = sizes.find(a.records);
    if (it != sizes.end())
        return it->second;
    const ExportTables::Table &table = ExportTables::Registro();
    ExportTables::Rows rows(table);
    qint64 total = 0;
    const bool made = rows.read(a.path) &&
                      ExcelFile::Write(table.worksheet, ExportTables::ExportColumns(table), rows,
                                       [&total](const char *, qint64 size) {
                                           total += size;
                                           return true;
                                       });
    return sizes[a.records] = made ? total : -1;
}

// One round of the export benchmark: the export's yardstick, then the
// export window, each timed on its own.
//
// The yardstick is what any export has to do before the user may be told
// that the file is saved: the archive's bytes read as the baseline reads
// them, then as many bytes as the export file has written through the
// program's own safe writer (a temporary file beside the target, forced to
// the disk, renamed over the target, the folder forced too), in pieces of
// 1 MiB as the export hands them over.
//
// The window: from the registry chooser's "Apri", created, its grid filled
// and painted; then "Esporta", both questions answered Yes, the file written
// and handed to the (replaced) desktop opener.
//
// Both replace the file they wrote in the round before, of the same size,
// as an export replaces the last one: on some disks giving a file's blocks
// back costs as much as writing them, and a round where only one of the two
// paid it would compare unlike work.
struct ExportRound {
    double read = 0;      // the yardstick's read alone
    double yardstick = 0; // read and safe write
    double window = 0;
};

// The first byte of a file, 0 when it has none.
char FirstByte(const QString &path)
{
    QFile f(path);
    char c = 0;
    return f.open(QIODevice::ReadOnly) && f.getChar(&c) ? c : 0;
}

// Overwrites the first byte of a file, if there is one, with '#': the file
// keeps its size and its blocks.
bool MarkFirstByte(const QString &path)
{
    QFile f(path);
    if (!f.exists())
        return true;
    return f.open(QIODevice::ReadWrite) && f.putChar('#') && f.flush();
}

bool RunExportRound(const GeneratedArchive &a, qint64 fileBytes, QByteArray &readBuffer, const QByteArray &piece,
                    ExportRound &round, std::string &error)
{
    QElapsedTimer t;
    t.start();
    if (!ReadArchive(a, readBuffer)) {
        error = "cannot read the whole archive";
        return false;
    }
    round.read = SecondsSince(t);
    {
        SafeFile::Writer file(ProgramFolder() + QStringLiteral("Misura.xls"));
        bool written = file.open();
        for (qint64 left = fileBytes; written && left > 0;) {
            const qint64 n = std::min<qint64>(left, piece.size());
            written = file.write(piece.constData(), n);
            left -= n;
        }
        if (!written || !file.commit()) {
            error = "the yardstick could not write its file: " + file.errorString().toStdString();
            return false;
        }
    }
    round.yardstick = SecondsSince(t);

    // The last round's export stays, to be replaced; its first byte is
    // marked so that a file left unwritten is seen.
    const QString out = ExportPath();
    if (!MarkFirstByte(out)) {
        error = "the previous export file could not be marked";
        return false;
    }
    MessageBox::TakeShown();
    g_setup->opened.clear();
    t.restart();
    auto *w = new TfrmExpRegistro(frmApriRegistro);
    w->SetArchivePath(a.path);
    auto painted = std::make_unique<PaintCounter>(w->grdRecords->viewport());
    w->show();
    const bool ok = WaitPainted(*painted);
    w->cmdEsporta->click();
    round.window = SecondsSince(t);

    painted.reset();
    const qsizetype rows = w->model->rowCount();
    Dispose(w);
    const QList<MessageBox::Shown> shown = MessageBox::TakeShown();
    const bool written = shown.size() == 2 &&
                         shown[1].text.startsWith(QStringLiteral("Le schede in archivio sono state esportate")) &&
                         QFileInfo(out).size() == fileBytes && FirstByte(out) == '<' && g_setup->opened.size() == 1;
    if (!ok || rows != a.visible || !written) {
        error = "the export window did not fill its grid and write the file";
        return false;
    }
    return true;
}

void ExportWindowRun(benchmark::State &state, int records)
{
    const GeneratedArchive &a = Archive(records);
    frmApriRegistro->lblFile = a.path;
    const qint64 fileBytes = ExportFileSize(a);
    QByteArray readBuffer(128 * TScheda::Size, '\0');
    // What is written matters not to the disk: a piece of the archive itself.
    QByteArray piece;
    {
        QFile f(a.path);
        if (f.open(QIODevice::ReadOnly))
            piece = f.read(1 << 20);
    }
    if (fileBytes <= 0 || piece.isEmpty()) {
        state.SkipWithError("the export file could not be made");
        return;
    }
    std::vector<double> &reads = g_paired["export_window.read"][records];
    std::vector<double> &yardsticks = g_paired["export_yardstick"][records];
    std::vector<double> &times = g_paired["export_window"][records];
    ExportRound round;
    std::string error;
    // One round first, not kept: caches, the window's glyphs.
    if (!RunExportRound(a, fileBytes, readBuffer, piece, round, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        if (!RunExportRound(a, fileBytes, readBuffer, piece, round, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(round.window);
        reads.push_back(round.read);
        yardsticks.push_back(round.yardstick);
        times.push_back(round.window);
    }
    state.counters["file_MB"] = fileBytes / 1e6;
}

// The same export without the window: read, sort, the file streamed out.
void ExportCore(benchmark::State &state, int records)
{
    const GeneratedArchive &a = Archive(records);
    const ExportTables::Table &table = ExportTables::Registro();
    const QString out = ExportPath();
    for (auto _ : state) {
        ExportTables::Rows rows(table);
        const bool filled = rows.read(a.path);
        QSaveFile file(out);
        const bool written = file.open(QIODevice::WriteOnly) &&
                             ExcelFile::Write(table.worksheet, ExportTables::ExportColumns(table), rows,
                                              [&file](const char *data, qint64 size) {
                                                  return file.write(data, size) == size;
                                              }) &&
                             file.commit();
        if (!filled || rows.rowCount() != a.visible || !written) {
            state.SkipWithError("export failed");
            break;
        }
    }
}

// Double click on the line of the file's last record, as the list page
// loads it: the record read by its number and checked, then put into the
// editor.
void LoaderWindow(benchmark::State &state, int records)
{
    const GeneratedArchive &a = Archive(records);
    TfrmApriCondomino *w = OpenListWindow(a.path);
    int row = -1;
    for (int i = 0; i < w->lstRecords->count() && row < 0; ++i)
        if (w->lstRecords->record(i) == records)
            row = i;
    if (row < 0 || w->lstRecords->text(row) != a.lastLine) {
        Dispose(w);
        state.SkipWithError("the last record is not listed");
        return;
    }
    w->lstRecords->setCurrentRow(row);
    for (auto _ : state) {
        state.PauseTiming();
        frmProprietari->lblPosizione.clear();
        state.ResumeTiming();
        w->panContainer->LoadChosen(frmProprietari, true);
        if (frmProprietari->lblPosizione != QString::number(records)) {
            state.SkipWithError("the record was not loaded");
            break;
        }
    }
    Dispose(w);
}

// The loader when the file has changed since the list was filled: the line's
// record no longer gives the line, so every record is compared in file order
// and the match is the last one.
void LoaderScan(benchmark::State &state, int records)
{
    const GeneratedArchive &a = Archive(records);
    for (auto _ : state) {
        TScheda scheda;
        const int numero = FindChosenRecord(a.path, a.lastLine, 1, scheda);
        if (numero != records) {
            state.SkipWithError("the loader did not find the last record");
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// Memory: the peak resident memory of the list window and of the export
// window, each shown over the whole archive, above what the process held
// before. The kernel's high-water mark is reset first ("5" written to
// /proc/self/clear_refs, Linux), so the peak is that of the one operation.

struct MemoryFigure {
    double peakMB = -1;
    double archiveMB = 0;
    int lines = 0;
};
std::map<std::string, std::map<int, MemoryFigure>> g_memory; // by probe, then by size

long long StatusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(std::strlen(key))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

bool ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

template <typename Make> void PeakOfWindow(benchmark::State &state, int records, const char *probe, Make make)
{
    const GeneratedArchive &a = Archive(records);
    for (auto _ : state) {
        // Memory freed by earlier runs would be reused unseen: it goes back
        // to the system first, so whatever the window takes shows up.
        malloc_trim(0);
        const long long before = StatusKb("VmRSS:");
        if (before < 0 || !ResetPeak()) {
            state.SkipWithError("this system does not report or reset the peak resident memory");
            return;
        }
        auto [w, count] = make(a);
        const long long peak = StatusKb("VmHWM:");
        Dispose(w);
        if (count != a.visible) {
            state.SkipWithError("the window does not show every visible record");
            return;
        }
        MemoryFigure &f = g_memory[probe][records];
        f.peakMB = (peak - before) / 1024.0;
        f.archiveMB = QFileInfo(a.path).size() / 1e6;
        f.lines = a.visible;
        state.counters["peak_MB"] = f.peakMB;
        state.counters["archive_MB"] = f.archiveMB;
    }
}

struct Shown {
    QWidget *window;
    qsizetype count; // lines or rows the window holds
};

void MemoryList(benchmark::State &state, int records)
{
    PeakOfWindow(state, records, "list", [](const GeneratedArchive &a) {
        TfrmApriCondomino *w = OpenListWindow(a.path);
        return Shown{w, qsizetype(w->lstRecords->count())};
    });
}

void MemoryExport(benchmark::State &state, int records)
{
    PeakOfWindow(state, records, "export", [](const GeneratedArchive &a) {
        auto *w = new TfrmExpRegistro(frmApriRegistro);
        w->SetArchivePath(a.path);
        PaintCounter painted(w->grdRecords->viewport());
        w->show();
        WaitPainted(painted);
        return Shown{w, qsizetype(w->model->rowCount())};
    });
}

// ---------------------------------------------------------------------------
// Start-up: separate processes, timed from the spawn to the moment the probe
// reports its first window painted.

// Seconds from the spawn to each point a probe reported ("shown" is the first
// window painted), one entry per launch, by probe and point.
std::map<std::string, std::map<std::string, std::vector<double>>> g_launches;

// Starts the probe (with one argument, when given), waits for its end and
// returns the seconds from the spawn to each point it reported; empty (and
// error set) on a failed run.
std::map<std::string, double> LaunchOnce(const char *program, const char *argument, std::string *error)
{
    int fds[2];
    if (pipe(fds) != 0) {
        *error = "pipe failed";
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    char *argv[] = {const_cast<char *>(program), const_cast<char *>(argument), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        *error = std::string("cannot start ") + program;
        return {};
    }
    std::string output;
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        output.append(buf, std::size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);

    const long long startNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    std::map<std::string, double> marks;
    for (const QString &line : QString::fromStdString(output).split(QLatin1Char('\n'))) {
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.size() == 3 && parts[0] == QLatin1String("mark-ns"))
            marks[parts[1].toStdString()] = (parts[2].toLongLong() - startNs) / 1e9;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !marks.count("shown")) {
        *error = std::string(program) + " did not report a first window";
        return {};
    }
    return marks;
}

// A program the start-up benchmark launches, and the name its points are
// kept under.
struct Probe {
    std::string name;
    std::string program;
    std::string argument; // empty for none
};

// Launches the probes in turn, round after round: the speed of this kind of
// machine drifts from minute to minute, and launching each probe in a batch
// of its own would compare one probe's slow minute with another's quick
// one. The iteration's time is the last probe's.
void Startup(benchmark::State &state, std::vector<Probe> probes)
{
    std::string error;
    const auto launch = [&](const Probe &p) {
        return LaunchOnce(p.program.c_str(), p.argument.empty() ? nullptr : p.argument.c_str(), &error);
    };
    for (const Probe &p : probes) {
        if (launch(p).empty()) { // warms the disk cache and the font cache
            state.SkipWithError(error.c_str());
            return;
        }
    }
    for (auto _ : state) {
        bool failed = false;
        for (const Probe &p : probes) {
            const std::map<std::string, double> marks = launch(p);
            if (marks.empty()) {
                failed = true;
                break;
            }
            if (&p == &probes.back())
                state.SetIterationTime(marks.at("shown"));
            for (const auto &[mark, seconds] : marks)
                g_launches[p.name][mark].push_back(seconds);
        }
        if (failed) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// The summary: every figure against its baseline, the targets, the growth.

class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> seconds; // per iteration, by benchmark name
    std::vector<std::string> errors;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            const std::string name = r.run_name.function_name;
            if (r.error_occurred) {
                errors.push_back(name + ": " + r.error_message);
                continue;
            }
            const double s = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            if (r.run_type == Run::RT_Iteration) {
                if (!medianSeen.count(name))
                    seconds[name] = s; // replaced by the median when repetitions run
            } else if (r.aggregate_name == "median") {
                medianSeen.insert(name);
                seconds[name] = s;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    std::set<std::string> medianSeen;
};

struct Operation {
    const char *key;
    const char *label;
    double target;        // on 10,000 records, times the yardstick below; 0 for none
    const char *readKey;  // the plain read timed in turn with it; nullptr: the baseline benchmark
    const char *targetOf; // what the target is measured against; nullptr: the plain read
    const char *targetName;
};

const Operation kOperations[] = {
    {"baseline_whole", "  whole file into a touched buffer", 0, nullptr, nullptr, nullptr},
    {"baseline_readall", "  whole file into a new buffer (readAll)", 0, nullptr, nullptr, nullptr},
    {"list_window", "record list window filled, shown", 4, "list_window.read", nullptr, "read"},
    {"search_window", "search, two filters (window)", 3, "search_window.read", nullptr, "read"},
    {"search_core", "  search alone (SearchFilter::Search)", 0, nullptr, nullptr, nullptr},
    {"export_window", "registry export, grid + file (window)", 1.5, "export_window.read", "export_yardstick",
     "export yardstick"},
    {"export_yardstick", "  export yardstick (read + safe write)", 0, "export_window.read", nullptr, nullptr},
    {"export_core", "  export alone (Fill + Build + write)", 0, nullptr, nullptr, nullptr},
    {"loader_scan", "record loader, last line, by scan", 3, nullptr, nullptr, "read"},
    {"loader_window", "record loader, last line, by number", 0, nullptr, nullptr, nullptr},
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool PrintSummary(const SummaryReporter &rep, const std::vector<int> &sizes)
{
    // Operations timed in turn with their yardstick count by the median of
    // their rounds; the others by what the benchmark library reports.
    auto get = [&](const std::string &key, int size) -> double {
        if (auto p = g_paired.find(key); p != g_paired.end())
            if (auto q = p->second.find(size); q != p->second.end() && !q->second.empty())
                return Median(q->second);
        auto it = rep.seconds.find(key + "/" + std::to_string(size));
        return it == rep.seconds.end() ? -1 : it->second;
    };
    // The plain read an operation is divided by: the one timed in turn with
    // it when there is one, else the baseline benchmark's.
    auto readOf = [&](const Operation &op, int size) -> double {
        if (op.readKey)
            if (const double r = get(op.readKey, size); r > 0)
                return r;
        return get("baseline", size);
    };
    // The median of the ratios of each round, for two timings taken in turn:
    // the machine's drift from round to round cancels out of each ratio.
    // -1 when they were not timed in turn.
    auto roundRatio = [&](const std::string &key, const std::string &ref, int size) -> double {
        auto a = g_paired.find(key), b = g_paired.find(ref);
        if (a == g_paired.end() || b == g_paired.end() || !a->second.count(size) || !b->second.count(size))
            return -1;
        const std::vector<double> &t = a->second.at(size), &r = b->second.at(size);
        if (t.empty() || t.size() != r.size())
            return -1;
        std::vector<double> ratios;
        for (std::size_t i = 0; i < t.size(); ++i)
            if (r[i] > 0)
                ratios.push_back(t[i] / r[i]);
        return ratios.empty() ? -1 : Median(ratios);
    };
    // An operation against its plain read: the median of the rounds' ratios
    // when they were timed in turn, else the ratio of the two figures.
    auto ratioToRead = [&](const Operation &op, int size) -> double {
        if (op.readKey)
            if (const double q = roundRatio(op.key, op.readKey, size); q > 0)
                return q;
        const double t = get(op.key, size), b = readOf(op, size);
        return t < 0 || b <= 0 ? -1 : t / b;
    };
    bool allMet = true;
    std::printf("\n==== Summary (wall time per operation; ratio = time / plain read of the same archive) ====\n\n");
    std::printf("The list, search and export windows are timed in turn with a plain read (and the export with\n"
                "its yardstick) of the same archive, round after round: their times are medians of the rounds,\n"
                "their ratios medians of each round's ratio.\n\n");
    std::printf("%-40s", "records");
    for (int n : sizes)
        std::printf(" | %9d %7s", n, "");
    std::printf(" | growth 1k->100k\n");
    std::printf("%-40s", "baseline: archive bytes read, streamed");
    for (int n : sizes) {
        const double b = get("baseline", n);
        if (b < 0)
            std::printf(" | %9s %7s", "-", "");
        else
            std::printf(" | %7.2fms %7s", b * 1e3, "1.00x");
    }
    std::printf("\n");
    for (const Operation &op : kOperations) {
        std::printf("%-40s", op.label);
        for (int n : sizes) {
            const double t = get(op.key, n), q = ratioToRead(op, n);
            if (t < 0 || q < 0)
                std::printf(" | %9s %7s", "-", "");
            else
                std::printf(" | %7.2fms %6.2fx", t * 1e3, q);
        }
        // Exponent k of time ~ records^k between the smallest and the largest
        // size: 1 is linear, 0 constant.
        const int lo = sizes.front(), hi = sizes.back();
        const double tl = get(op.key, lo), th = get(op.key, hi);
        if (hi > lo && tl > 0 && th > 0)
            std::printf(" | x%.1f (k=%.2f)", th / tl, std::log(th / tl) / std::log(double(hi) / lo));
        std::printf("\n");
    }
    {
        const int lo = sizes.front(), hi = sizes.back();
        const double tl = get("baseline", lo), th = get("baseline", hi);
        if (hi > lo && tl > 0 && th > 0)
            std::printf("%-40s   baseline growth x%.1f (k=%.2f)\n", "", th / tl,
                        std::log(th / tl) / std::log(double(hi) / lo));
    }

    std::printf("\nTargets on 10,000 records:\n");
    for (const Operation &op : kOperations) {
        if (op.target <= 0)
            continue;
        const double toRead = ratioToRead(op, 10000);
        double ratio = toRead;
        if (op.targetOf) {
            ratio = roundRatio(op.key, op.targetOf, 10000);
            if (ratio < 0 && get(op.key, 10000) > 0 && get(op.targetOf, 10000) > 0)
                ratio = get(op.key, 10000) / get(op.targetOf, 10000);
        }
        if (ratio < 0 || toRead < 0) {
            std::printf("  %-40s  not measured\n", op.label);
            continue;
        }
        const bool met = ratio <= op.target;
        allMet = allMet && met;
        std::printf("  %-40s %6.2fx %s (target <= %.1fx)  %s", op.label, ratio, op.targetName, op.target,
                    met ? "met" : "MISSED");
        if (op.targetOf) // the former measure, kept as history
            std::printf("   (%.2fx the plain read)", toRead);
        if (op.readKey)
            std::printf("   [median of %zu rounds]", g_paired[op.key][10000].size());
        std::printf("\n");
    }

    // k in time ~ records^k between two sizes: 1 is linear, 0 constant. Each
    // step is judged on its own: fixed costs of a window flatten the small
    // step, caches can steepen it.
    std::printf("\nGrowth with the archive (k: time ~ records^k over each step; about linear means k <= 1.15):\n");
    if (sizes.size() >= 2) {
        std::printf("  %-40s", "");
        for (std::size_t i = 1; i < sizes.size(); ++i)
            std::printf(" | %6d -> %-7d", sizes[i - 1], sizes[i]);
        std::printf("\n");
        for (const Operation &op : kOperations) {
            bool any = false, linear = true;
            double kMax = -1e9;
            std::string cells;
            for (std::size_t i = 1; i < sizes.size(); ++i) {
                const double tl = get(op.key, sizes[i - 1]), th = get(op.key, sizes[i]);
                char cell[64];
                if (tl <= 0 || th <= 0) {
                    std::snprintf(cell, sizeof cell, " | %16s", "-");
                } else {
                    const double k = std::log(th / tl) / std::log(double(sizes[i]) / sizes[i - 1]);
                    std::snprintf(cell, sizeof cell, " | k=%5.2f         ", k);
                    any = true;
                    kMax = std::max(kMax, k);
                    linear = linear && k <= 1.15;
                }
                cells += cell;
            }
            if (!any)
                continue;
            const char *verdict = linear ? (kMax < 0.3 ? "about constant" : "at most linear") : "FASTER THAN LINEAR";
            std::printf("  %-40s%s  %s\n", op.label, cells.c_str(), verdict);
        }
    } else {
        std::printf("  (needs two sizes)\n");
    }

    if (!g_memory.empty()) {
        // A record is 4,877 bytes: a window that kept the archive's bytes
        // would hold at least that much a line. The lines themselves take a
        // few hundred bytes each; what the window shows (its pictures, the
        // backing store of a maximised window, fonts) is a fixed part.
        constexpr double kMaxBytesPerLine = 1024;
        constexpr double kWindowMB = 16;
        std::printf("\nPeak resident memory of a window over the whole archive, above what the process held before:\n");
        for (const auto &[probe, bySize] : g_memory) {
            const auto &[records, f] = *bySize.rbegin();
            if (f.peakMB < 0)
                continue;
            const double perLine = f.peakMB * 1024 * 1024 / std::max(1, f.lines);
            const double limitMB = kWindowMB + kMaxBytesPerLine * f.lines / (1024 * 1024);
            const bool met = f.peakMB <= limitMB;
            allMet = allMet && met;
            std::printf("  %-6s window, %7d records: %7.1f MB = %5.0f bytes a line (archive %.0f MB; limit %.0f MB "
                        "= %.0f MB + %.0f bytes a line)  %s\n",
                        probe.c_str(), records, f.peakMB, perLine, f.archiveMB, limitMB, kWindowMB, kMaxBytesPerLine,
                        met ? "no copy of the archive" : "MORE THAN THE WINDOW AND ITS LINES");
        }
    }

    CliCompare::PrintPeakMemory();

    auto launches = [&](const char *name, const char *mark = "shown") -> double {
        auto it = g_launches.find(name);
        if (it == g_launches.end() || !it->second.count(mark))
            return -1;
        return Median(it->second.at(mark));
    };
    // The start-up's yardstick is a window showing one label: the first text
    // of any window costs the font configuration, the font list and one face,
    // which an empty window never pays.
    const double empty = launches("empty_window"), label = launches("label_window"),
                 vellora = launches("vellora");
    if (label > 0 && vellora > 0) {
        const bool met = vellora / label <= 1.4;
        allMet = allMet && met;
        std::printf("\nStart-up to the first window shown (median of %zu launches each, from the spawn, in turn):\n",
                    g_launches["vellora"]["shown"].size());
        if (empty > 0)
            std::printf("  empty Qt window         %8.1f ms   (main entered at %.1f ms, application object ready at "
                        "%.1f ms)\n",
                        empty * 1e3, launches("empty_window", "main") * 1e3,
                        launches("empty_window", "application") * 1e3);
        std::printf("  Qt window with one label%8.1f ms   (the yardstick)\n", label * 1e3);
        std::printf("  Vellora, login window   %8.1f ms = %.2fx the label window (target <= 1.4x)  %s", vellora * 1e3,
                    vellora / label, met ? "met" : "MISSED");
        if (empty > 0)
            std::printf("   (%.2fx the empty window)", vellora / empty);
        std::printf("\n");
        std::printf("    main entered (libraries) %8.1f ms\n", launches("vellora", "main") * 1e3);
        std::printf("    application object ready %8.1f ms\n", launches("vellora", "application") * 1e3);
        std::printf("    bundled fonts loaded     %8.1f ms\n", launches("vellora", "fonts") * 1e3);
        std::printf("    19 windows created       %8.1f ms\n", launches("vellora", "windows-created") * 1e3);
        std::printf("    login window painted     %8.1f ms\n", vellora * 1e3);
    }
    allMet = CliCompare::PrintSummary(sizes) && allMet;
    for (const std::string &e : rep.errors)
        std::printf("ERROR %s\n", e.c_str());
    std::printf("\n");
    return allMet;
}

std::vector<int> ParseSizes(const char *text)
{
    std::vector<int> out;
    for (const QString &part : QString::fromLatin1(text).split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const int n = part.toInt(); n > 0)
            out.push_back(n);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    // Windows must never reach a real screen, nor wait on one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);

    std::vector<int> sizes = {1000, 10000, 100000};
    int startupRuns = 20;
    std::vector<char *> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // --write-archive=N:PATH writes the benchmark's archive of N records
        // to PATH and ends (for timing other programs on the same archive).
        if (arg.rfind("--write-archive=", 0) == 0) {
            const QString given = QString::fromLocal8Bit(argv[i] + 16);
            const qsizetype colon = given.indexOf(QLatin1Char(':'));
            const int n = colon > 0 ? given.left(colon).toInt() : 0;
            if (n <= 0 || colon + 1 >= given.size()) {
                std::fprintf(stderr, "--write-archive=N:PATH\n");
                return 2;
            }
            QCoreApplication core(argc, argv);
            const GeneratedArchive a = ArchiveGenerator::Write(given.mid(colon + 1), n);
            std::printf("%d %d\n", a.visible, a.searchMatches);
            return 0;
        }
        if (arg.rfind("--sizes=", 0) == 0)
            sizes = ParseSizes(argv[i] + 8);
        else if (arg.rfind("--startup-runs=", 0) == 0)
            startupRuns = std::atoi(argv[i] + 15);
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data()) || sizes.empty())
        return 2;

    QApplication app(argc, argv);
    Setup setup;
    if (!setup.dir.isValid())
        return 2;
    g_setup = &setup;
    SetProgramFolderForTesting(setup.dir.path());
    MessageBox::SetTestingMode(true);
    FileDialog::SetTestingMode(true);
    PrintDialog::SetTestingMode(true);
    TMisc::SetHandlerForTesting([](const QString &text) { g_setup->opened.append(text); });
    WindowRegistry::CreateAll(); // the editor and the registry chooser the windows read

    for (int n : sizes) {
        const std::string suffix = "/" + std::to_string(n);
        auto reg = [&](const char *name, void (*fn)(benchmark::State &, int)) {
            return benchmark::RegisterBenchmark((name + suffix).c_str(), fn, n)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        };
        reg("baseline", Baseline);
        reg("baseline_whole", BaselineWhole);
        reg("baseline_readall", BaselineReadAll);
        // Timed in turn with their yardsticks (see g_paired): a fixed number of
        // rounds, enough for the medians to repeat from run to run.
        auto paired = [&](const char *name, void (*fn)(benchmark::State &, int), int rounds) {
            benchmark::RegisterBenchmark((name + suffix).c_str(), fn, n)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(rounds);
        };
        paired("list_window", ListWindow, n >= 100000 ? 15 : 101);
        paired("search_window", SearchWindow, n >= 100000 ? 15 : 101);
        reg("search_core", SearchCore);
        paired("export_window", ExportWindowRun, n >= 100000 ? 9 : 41);
        reg("export_core", ExportCore);
        reg("loader_scan", LoaderScan);
        reg("loader_window", LoaderWindow);
        benchmark::RegisterBenchmark(("memory_list" + suffix).c_str(), MemoryList, n)->Iterations(1)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("memory_export" + suffix).c_str(), MemoryExport, n)->Iterations(1)->Unit(benchmark::kMillisecond);
    }
    CliCompare::Register(sizes, Archive);
    if (startupRuns > 0) {
        const std::string dir = QCoreApplication::applicationDirPath().toStdString() + "/";
        const std::vector<Probe> probes = {{"empty_window", dir + "bench-empty-window", ""},
                                           {"label_window", dir + "bench-empty-window", "--label"},
                                           {"vellora", dir + "bench-startup-probe", ""}};
        benchmark::RegisterBenchmark("startup/vellora", Startup, probes)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(startupRuns);
    }

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool allMet = PrintSummary(reporter, sizes);
    WindowRegistry::DestroyAll();
    TMisc::SetHandlerForTesting({});
    SetProgramFolderForTesting(QString());
    benchmark::Shutdown();
    if (!reporter.errors.empty())
        return 1;
    return allMet ? 0 : 3;
}
