#pragma once
#include "storage/TScheda.h"

#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <vector>

// A fresh program folder for one test, with every dialog seam in testing
// mode: message boxes recorded and answered from a queue, the file chooser
// and print dialog answered from queues, the desktop opener recorded.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    QString folder() const;               // with trailing separator
    QString path(const QString &name) const; // folder() + name

    // Texts handed to TMisc::Open, as the callers passed them.
    QStringList opened;

private:
    QTemporaryDir m_dir;
};

// A record from field name -> text (absent fields empty; Visibile "OK"
// unless given).
TScheda MakeScheda(const QMap<QString, QString> &fields);

// Writes the records back to back, replacing the file.
void WriteArchive(const QString &path, const QList<TScheda> &schede, const QByteArray &trailing = {});

// The whole content of a file.
QByteArray ReadAll(const QString &path);

// Makes an existing file impossible to open for writing, also for the
// superuser (who ignores permissions: then the file is made immutable; on
// Windows it is made read-only, and under Wine immutable on the Linux side
// too). False when this machine offers no way to do it.
bool MakeUnwritable(const QString &path);
// Undoes MakeUnwritable (the temporary folder must be removable).
void MakeWritable(const QString &path);

#ifdef _WIN32
// The Linux machine under Wine, for the tests that need what only it can do
// (a small tmpfs, an immutable file). Empty or false when not under Wine.
namespace WineHost {
QString UnixPath(const QString &path);
// Starts a Linux program and waits, for ten seconds at most, until done()
// says that its effect is there (its exit status does not come back through
// Wine). False when not under Wine or when the effect never came.
bool Run(const QString &program, const QStringList &args, const std::function<bool()> &done);
} // namespace WineHost
#endif

#ifndef _WIN32
// A program and its arguments as execv takes them, for the tests that fork
// a child themselves; argv() is valid while the object lives.
class ExecArgs
{
public:
    ExecArgs(const QString &program, const QStringList &args);
    char **argv() { return m_argv.data(); }

private:
    QList<QByteArray> m_encoded;
    std::vector<char *> m_argv;
};
#endif

// Runs vellora-cli with the arguments, feeding 'input' on standard input.
// A crash gives exit code -1.
struct CliRun {
    int exitCode;
    QByteArray out;
    QByteArray err;
};
CliRun RunCli(const QStringList &args, const QByteArray &input = {});

// The text of a PDF as poppler's pdftotext gives it, with its options before
// the file ("-layout", "-bbox"). False, with nothing in *text, when it could
// not be read. Built for Windows and run under Wine, pdftotext is run on the
// Linux side.
bool PdfToText(const QString &pdf, const QStringList &options, QByteArray *text);

// Makes a whole-archive scan of 'path' fail part-way: once the scan has read
// record 'after', the open archive's file descriptor is replaced by one of a
// folder (on Windows the write end of a pipe), so the next read from the
// disk fails for real while the records already in the reader's read-ahead
// are still served. Linux finds the descriptor through /proc/self/fd,
// Windows by the path of each descriptor's handle; active() is false where
// neither works. Undone when destroyed.
class FailingScan
{
public:
    // Which reader fails when the archive is open more than once (a scan in
    // two parts opens it twice, the first reader first): the one holding the
    // lowest or the highest descriptor.
    enum class Reader { First, Last };

    FailingScan(const QString &path, int after, Reader reader = Reader::First);
    ~FailingScan();
    bool active() const { return m_active; }
    bool fired() const { return m_fired; }

private:
    bool m_active = false;
    std::atomic<bool> m_fired = false;
};

// The cells of an .xls export file, row by row: the text of every <td>,
// decoded from Windows-1252 and unescaped.
QList<QStringList> XlsCells(const QByteArray &file);

// How a picture shows on screen: its fully opaque pixels, and how many of
// them the screen's image (same origin) has in another colour.
struct OpaqueMatch {
    int opaque = 0;
    int wrong = 0;
};
OpaqueMatch CompareOpaquePixels(const QImage &picture, const QImage &onScreen);
