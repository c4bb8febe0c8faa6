#include "common/TestSupport.h"

#include "base/ProgramFolder.h"
#include "base/TMisc.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/Modal.h"
#include "widgets/PrintDialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include "storage/Cp1252.h"

TestEnvironment::TestEnvironment()
{
    SetProgramFolderForTesting(m_dir.path());
    MessageBox::SetTestingMode(true);
    MessageBox::Reset();
    FileDialog::SetTestingMode(true);
    FileDialog::Reset();
    PrintDialog::SetTestingMode(true);
    PrintDialog::Reset();
    TMisc::SetHandlerForTesting([this](const QString &text) { opened.append(text); });
}

TestEnvironment::~TestEnvironment()
{
    TMisc::SetHandlerForTesting({});
    Modal::SetHookForTesting({});
    SetProgramFolderForTesting(QString());
}

QString TestEnvironment::folder() const { return m_dir.path() + QLatin1Char('/'); }
QString TestEnvironment::path(const QString &name) const { return folder() + name; }

TScheda MakeScheda(const QMap<QString, QString> &fields)
{
    TScheda s;
    s.Set(TScheda::Visibile, QStringLiteral("OK"));
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const int i = TScheda::IndexOf(it.key());
        Q_ASSERT_X(i >= 0, "MakeScheda", qPrintable(it.key()));
        s.Set(i, it.value());
    }
    return s;
}

void WriteArchive(const QString &path, const QList<TScheda> &schede, const QByteArray &trailing)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    for (const TScheda &s : schede)
        f.write(s.Data(), TScheda::Size);
    f.write(trailing);
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

#include <QProcess>

#ifdef _WIN32
#include <QThread>
#include <windows.h>

namespace WineHost {

QString UnixPath(const QString &path)
{
    using Convert = char *(CDECL *)(const wchar_t *);
    static const auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    if (!convert)
        return QString();
    const QString native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    char *unix = convert(reinterpret_cast<const wchar_t *>(native.utf16()));
    if (!unix)
        return QString();
    const QString result = QString::fromUtf8(unix);
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

bool Run(const QString &program, const QStringList &args, const std::function<bool()> &done)
{
    if (UnixPath(QStringLiteral("C:\\")).isEmpty())
        return false; // not under Wine
    // Wine cannot follow a Linux program to its end (QProcess may report it
    // finished at once, or never): it is started on its own, and the
    // caller's check of its effect is repeated until it holds.
    if (!QProcess::startDetached(program, args))
        return false;
    for (int i = 0; i < 400; ++i) {
        if (done())
            return true;
        QThread::msleep(25);
    }
    return done();
}

} // namespace WineHost

namespace {
// A file that opens for writing; a folder in which a file can be made.
bool OpensForWriting(const QString &path)
{
    if (QFileInfo(path).isDir()) {
        QFile probe(QDir(path).filePath(QStringLiteral(".prova-scrittura")));
        if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
        probe.close();
        probe.remove();
        return true;
    }
    QFile probe(path);
    return probe.open(QIODevice::WriteOnly | QIODevice::Append);
}
} // namespace

bool MakeUnwritable(const QString &path)
{
    // The read-only attribute stops Windows programs; under Wine the file
    // is also made immutable on the Linux side, where the tests run as root
    // and would otherwise write it all the same.
    SetFileAttributesW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                       FILE_ATTRIBUTE_READONLY);
    const QString unix = WineHost::UnixPath(path);
    if (!unix.isEmpty())
        WineHost::Run(QStringLiteral("/usr/bin/chattr"), {QStringLiteral("+i"), unix},
                      [&path] { return !OpensForWriting(path); });
    return !OpensForWriting(path);
}

void MakeWritable(const QString &path)
{
    const QString unix = WineHost::UnixPath(path);
    if (!unix.isEmpty())
        WineHost::Run(QStringLiteral("/usr/bin/chattr"), {QStringLiteral("-i"), unix},
                      [&path] { return OpensForWriting(path); });
    SetFileAttributesW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                       FILE_ATTRIBUTE_NORMAL);
}
#else
#include <unistd.h>

bool MakeUnwritable(const QString &path)
{
    if (geteuid() != 0)
        return QFile::setPermissions(path, QFileDevice::ReadOwner);
    return QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
}

void MakeWritable(const QString &path)
{
    if (geteuid() == 0)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
#endif

bool PdfToText(const QString &pdf, const QStringList &options, QByteArray *text)
{
    text->clear();
#ifdef _WIN32
    // Wine does not follow a Linux program to its end: the text is written
    // beside, under a temporary name renamed when complete, and awaited.
    const QString unixPdf = WineHost::UnixPath(pdf);
    const QString out = pdf + QStringLiteral(".txt");
    QFile::remove(out);
    if (unixPdf.isEmpty())
        return false;
    const QString script = QStringLiteral("pdftotext \"$@\" \"$0.part\" && mv \"$0.part\" \"$0\"");
    QStringList args{QStringLiteral("-c"), script, WineHost::UnixPath(out)};
    args << options << unixPdf;
    if (!WineHost::Run(QStringLiteral("/bin/sh"), args, [&out] { return QFileInfo::exists(out); }))
        return false;
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *text = file.readAll();
    file.close();
    file.remove();
    return true;
#else
    QProcess p;
    p.start(QStringLiteral("pdftotext"), options + QStringList{pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    *text = p.readAllStandardOutput();
    return true;
#endif
}

#ifndef _WIN32
ExecArgs::ExecArgs(const QString &program, const QStringList &args)
{
    m_encoded << QFile::encodeName(program);
    for (const QString &a : args)
        m_encoded << QFile::encodeName(a);
    for (QByteArray &e : m_encoded)
        m_argv.push_back(e.data());
    m_argv.push_back(nullptr);
}
#endif

CliRun RunCli(const QStringList &args, const QByteArray &input)
{
    QProcess p;
    p.start(QStringLiteral(VELLORA_CLI_PATH), args);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return {-1, {}, p.readAllStandardError()};
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

#include "base/ArchiveScan.h"

#ifndef _WIN32
#include <fcntl.h>
#endif

#ifdef _WIN32
// Windows has no /proc: the archive's handle is found among the process's
// handles by the path of the file it leads to, and closed under the reader,
// whose next read from the disk then fails for real (the folder's handle
// takes its value, see below).
FailingScan::FailingScan(const QString &path, int after, Reader reader)
{
    m_active = true;
    const QString target = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    ArchiveScan::SetObserver([this, target, after, reader](int numero) {
        if (m_fired || numero != after)
            return;
        HANDLE chosen = nullptr;
        for (quintptr value = 4; value < 0x10000; value += 4) {
            const HANDLE h = reinterpret_cast<HANDLE>(value);
            DWORD flags = 0;
            if (!GetHandleInformation(h, &flags) || GetFileType(h) != FILE_TYPE_DISK)
                continue;
            wchar_t name[MAX_PATH * 2];
            const DWORD n = GetFinalPathNameByHandleW(h, name, MAX_PATH * 2, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
            if (n == 0 || n >= MAX_PATH * 2)
                continue;
            QString found = QString::fromWCharArray(name, int(n));
            if (found.startsWith(QStringLiteral("\\\\?\\")))
                found = found.mid(4);
            if (found.compare(target, Qt::CaseInsensitive) != 0)
                continue;
            if (!chosen || (reader == Reader::First ? h < chosen : h > chosen))
                chosen = h;
        }
        if (!chosen || !CloseHandle(chosen))
            return;
        m_fired = true;
        // Windows hands freed handle values out again: the folder is opened
        // until it takes the archive's value (the lower free ones go first),
        // as the folder takes its place on Linux, so the reader's position
        // can still be set and its next read fails.
        const QString folder = QDir::toNativeSeparators(QFileInfo(target).absolutePath());
        QList<HANDLE> others;
        for (int i = 0; i < 256; ++i) {
            const HANDLE h = CreateFileW(reinterpret_cast<const wchar_t *>(folder.utf16()), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
            if (h == INVALID_HANDLE_VALUE || h == chosen)
                break;
            others.append(h);
        }
        for (const HANDLE h : others)
            CloseHandle(h);
    });
}
#else
FailingScan::FailingScan(const QString &path, int after, Reader reader)
{
    if (!QFileInfo(QStringLiteral("/proc/self/fd")).isDir())
        return;
    m_active = true;
    const QString target = QFileInfo(path).absoluteFilePath();
    // Called by the thread that read the record: with a scan in two parts,
    // by the part that reads record 'after'.
    ArchiveScan::SetObserver([this, target, after, reader](int numero) {
        if (m_fired || numero != after)
            return;
        const QString canonical = QFileInfo(target).canonicalFilePath();
        const QDir fds(QStringLiteral("/proc/self/fd"));
        int chosen = -1;
        for (const QString &entry : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            if (QFileInfo(fds.filePath(entry)).symLinkTarget() != canonical)
                continue;
            const int fd = entry.toInt();
            if (chosen < 0 || (reader == Reader::First ? fd < chosen : fd > chosen))
                chosen = fd;
        }
        if (chosen < 0)
            return;
        const int folder = ::open(qPrintable(QFileInfo(target).absolutePath()), O_RDONLY | O_DIRECTORY);
        if (folder < 0)
            return;
        if (::dup2(folder, chosen) >= 0)
            m_fired = true;
        ::close(folder);
    });
}
#endif

FailingScan::~FailingScan() { ArchiveScan::SetObserver({}); }

QList<QStringList> XlsCells(const QByteArray &file)
{
    const QString html = Cp1252::Decode(file.constData(), int(file.size()));
    QList<QStringList> grid;
    static const QRegularExpression rowRe(QStringLiteral("<tr>(.*?)</tr>"));
    static const QRegularExpression cellRe(QStringLiteral("<td[^>]*>(.*?)</td>"));
    for (const auto &row : rowRe.globalMatch(html)) {
        QStringList cells;
        for (const auto &cell : cellRe.globalMatch(row.captured(1))) {
            QString t = cell.captured(1);
            t.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
            t.replace(QLatin1String("&amp;"), QLatin1String("&"));
            cells << t;
        }
        grid << cells;
    }
    return grid;
}

OpaqueMatch CompareOpaquePixels(const QImage &picture, const QImage &onScreen)
{
    OpaqueMatch match;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y).alpha() == 255) {
                ++match.opaque;
                match.wrong += onScreen.pixelColor(x, y) != picture.pixelColor(x, y);
            }
    return match;
}
