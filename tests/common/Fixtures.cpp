/*
 * Supplies tests with things that are awkward to set up: paths that are no regular files, an
 * archive of numbered records with a scan over it, and two tables of expected columns.
 * MakeNotRegular creates such a path and IsStillNotRegular tells later whether it is still of that
 * kind, so a test can show that the code it ran did not replace it. On Windows both rely on
 * FileTypeOf, elsewhere on POSIX calls. ArchiveFailingPartWay writes its file first and then hands
 * the path to its scan.
 */
#include "common/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef _WIN32
#include "common/TestSupport.h"
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#ifdef _WIN32
namespace {
// What Windows says the file at 'path' is, through a handle opened without
// asking to read (so that a named pipe does not wait for a writer).
DWORD FileTypeOf(const QString &path)
{
    // The access mask of 0 asks for attributes only. All three sharing flags keep this look from
    // getting in the way of others who have the file open, and FILE_FLAG_BACKUP_SEMANTICS is what
    // lets CreateFileW open a folder.
    const HANDLE h = CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()), 0,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // A path that is missing or cannot be opened gives the unknown type, which equals neither the
    // pipe nor the character type, so the comparisons of the callers come out false.
    if (h == INVALID_HANDLE_VALUE)
        return FILE_TYPE_UNKNOWN;
    const DWORD type = GetFileType(h);
    CloseHandle(h);
    return type;
}
} // namespace
#endif

// Returns false when the entry could not be made, for instance when a folder of that name already
// exists; the caller has to look at the result before relying on the path.
bool MakeNotRegular(const QString &path, NotRegular kind)
{
    if (kind == NotRegular::Folder)
        return QDir().mkdir(path);
#ifdef _WIN32
    // A Windows file system has neither, but the Wine that runs the tests
    // shows a Linux named pipe as a pipe and a link to /dev/null as a
    // character device, which is what a shared folder served from Linux
    // shows too: they are made from the Linux side.
    const QString unix = WineHost::UnixPath(path);
    // Without a Linux path there is nothing to hand to mkfifo or ln.
    if (unix.isEmpty())
        return false;
    // The lambda asks Windows whether the path shows up as a pipe, so the result does not rest on
    // the Linux program alone. It holds 'path' by reference and is valid only during this call.
    if (kind == NotRegular::Fifo)
        return WineHost::Run(QStringLiteral("/usr/bin/mkfifo"), {unix},
                             [&path] { return FileTypeOf(path) == FILE_TYPE_PIPE; });
    return WineHost::Run(QStringLiteral("/bin/ln"), {QStringLiteral("-s"), QStringLiteral("/dev/null"), unix},
                         [&path] { return FileTypeOf(path) == FILE_TYPE_CHAR; });
#else
    // encodeName turns the path into the bytes the file system uses; 0600 lets only the owner read
    // and write the pipe.
    if (kind == NotRegular::Fifo)
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    // The target comes first and the name of the new link second, the same order as in the ln call
    // above.
    return QFile::link(QStringLiteral("/dev/null"), path);
#endif
}

bool IsStillNotRegular(const QString &path, NotRegular kind)
{
#ifdef _WIN32
    switch (kind) {
    case NotRegular::Fifo:
        return FileTypeOf(path) == FILE_TYPE_PIPE;
    // GetFileType reports a folder as a disk file, just like a regular one, so the folder is asked
    // of QFileInfo instead.
    case NotRegular::Folder:
        return QFileInfo(path).isDir();
    case NotRegular::LinkToDevice:
        return FileTypeOf(path) == FILE_TYPE_CHAR;
    }
    // Reached only by a value outside the three kinds.
    return false;
#else
    struct stat st;
    // lstat does not follow links: stat would describe /dev/null itself and the link could not be
    // recognised. A path that has vanished counts as no longer of its kind.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    switch (kind) {
    case NotRegular::Fifo:
        return S_ISFIFO(st.st_mode);
    case NotRegular::Folder:
        return S_ISDIR(st.st_mode);
    case NotRegular::LinkToDevice:
        // The target is compared too, so a link that was replaced by one to another place is
        // noticed.
        return S_ISLNK(st.st_mode) && QFileInfo(path).symLinkTarget() == QLatin1String("/dev/null");
    }
    return false;
#endif
}

// Write runs inside the initialiser because the file has to exist before m_scan is built on its
// path. The object is unfinished at that moment, so Write must not use m_scan.
ArchiveFailingPartWay::ArchiveFailingPartWay(const QString &path, const QList<int> &hidden)
    : m_scan(Write(path, hidden), 1)
{
}

// Names fall as numbers rise: record 1 is "Nome 999", record 2 "Nome 998". Up to record 900 the
// number keeps three digits, so sorting by name gives exactly the reverse of the record order, and
// a test can tell the two orders apart.
QString ArchiveFailingPartWay::Owner(int numero) { return QStringLiteral("Nome %1").arg(1000 - numero); }

// 'hidden' holds record numbers counted from 1; a number outside 1 to Count has no effect. The
// path is returned unchanged so that the constructor can pass it on.
QString ArchiveFailingPartWay::Write(const QString &path, const QList<int> &hidden)
{
    QList<TScheda> schede;
    for (int n = 1; n <= Count; ++n)
        schede.append(MakeScheda({{QStringLiteral("Condomino"), Owner(n)},
                                  {QStringLiteral("Visibile"), hidden.contains(n) ? "NO" : "OK"}}));
    WriteArchive(path, schede);
    return path;
}

const QList<ColumnAsGiven> &OwnersColumnsAsGiven()
{
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid for the callers. "Citta+Prov" names two fields for one column, whereas the registry's
    // table gives each a column of its own.
    static const QList<ColumnAsGiven> columns = {
        {"colCondomino", "Condomino", 250, true, "Condomino", "Cognome e nome", 280},
        {"colCodFisc", "Codice fiscale", 180, true, "CodFisc", "Codice fiscale", 200},
        {"colDataNasc", "Data di nascita", 140, true, "DataNasc", "Data di nascita", 200},
        {"colLuogoNasc", "Luogo di nascita", 200, true, "LuogoNasc", "Luogo di nascita", 280},
        {"colPartitaIva", "Partita IVA", 150, false, "PartitaIva", "Partita IVA", 200},
        {"colIndirizzo", "Indirizzo di residenza", 250, true, "Indirizzo", "Indirizzo di residenza", 300},
        {"colCitta", "Città di residenza", 250, false, "Citta+Prov", "Città di residenza", 280},
        {"colPec", "PEC", 200, true, "Pec", "PEC", 250},
        {"colTelCasa", "Tel. casa", 200, false, "TelCasa", "Tel. casa", 200},
        {"colTelCel", "Tel. cellulare", 200, true, "TelCel", "Tel. cellulare", 200},
        {"colEmail", "E-mail", 250, true, "Email", "E-mail", 250},
        {"colViaImmobile", "Indirizzo immobile", 250, true, "ViaImmobile", "Indirizzo immobile", 300},
        {"colTitolo", "Titolo di possesso", 200, true, "Titolo", "Titolo di possesso", 250},
        {"colPerc", "Percentuale possesso", 180, true, "Perc", "Percentuale possesso", 200},
        {"colComproprietari", "Comproprietari", 300, false, "Comproprietari", "Comproprietari", 400},
        {"colRata", "Rata condominiale", 180, true, "Rata", "Rata condominiale", 200},
        {"colQuota", "Quota millesimale", 180, true, "Quota", "Quota millesimale", 200},
        {"colCatasto", "Comune catastale", 200, true, "Catasto", "Comune catastale", 250},
        {"colCategoria", "Categoria", 180, false, "Categoria", "Categoria", 200},
        {"colClasse", "Classe", 180, false, "Classe", "Classe", 200},
        {"colCertificati", "Certificazioni impianti", 300, false, "Certificati", "Certificazioni impianti", 400},
        {"colDestinazione", "Destinazione d'uso", 200, false, "Destinazione", "Destinazione d'uso", 250},
        {"colPersone", "Persone abitanti nell'immobile", 300, true, "Persone", "Persone abitanti nell'immobile", 400},
        {"colEnergetica", "Classe energetica", 180, false, "Energetica", "Classe energetica", 200},
        {"colNote", "Note", 300, false, "Note", "Note", 400},
    };
    return columns;
}

const QList<ColumnAsGiven> &RegistryColumnsAsGiven()
{
    // An id shared with the owners' table does not promise the same row: colCodFisc has 180 there
    // and 200 here, and colTelCel is true there and false here. Nor does the id always follow the
    // field: colCointestatari goes with "Comproprietari" and colSubalterno with "Sub". Change each
    // table on its own.
    static const QList<ColumnAsGiven> columns = {
        {"colCondomino", "Cognome e nome proprietario", 250, true, "Condomino", "Cognome e nome proprietario", 280},
        {"colCodFisc", "Codice fiscale", 200, true, "CodFisc", "Codice fiscale", 250},
        {"colIndirizzo", "Indirizzo di residenza", 280, true, "Indirizzo", "Indirizzo di residenza", 300},
        {"colCap", "CAP", 130, false, "Cap", "CAP", 200},
        {"colCitta", "Città di residenza", 200, true, "Citta", "Città di residenza", 250},
        {"colProv", "Provincia", 140, true, "Prov", "Provincia", 200},
        {"colTelCasa", "Tel. casa", 180, false, "TelCasa", "Tel. casa", 200},
        {"colTelCel", "Tel. cellulare", 180, false, "TelCel", "Tel. cellulare", 200},
        {"colEmail", "E-mail", 250, false, "Email", "E-mail", 250},
        {"colPec", "PEC", 250, true, "Pec", "PEC", 250},
        {"colTitolo", "Titolo di possesso", 200, true, "Titolo", "Titolo di possesso", 250},
        {"colPerc", "Percentuale possesso", 180, true, "Perc", "Percentuale possesso", 200},
        {"colQuota", "Quota millesimale", 180, true, "Quota", "Quota millesimale", 200},
        {"colCointestatari", "Cointestatari", 300, false, "Comproprietari", "Cointestatari", 400},
        {"colViaImmobile", "Indirizzo immobile", 280, false, "ViaImmobile", "Indirizzo immobile", 350},
        {"colPiano", "Piano", 180, false, "Piano", "Piano", 200},
        {"colScala", "Scala", 180, false, "Scala", "Scala", 200},
        {"colInterno", "Interno", 180, false, "Interno", "Interno", 200},
        {"colCatasto", "Comune catastale", 200, false, "Catasto", "Comune catastale", 250},
        {"colSezione", "Sezione urbana", 180, false, "Sezione", "Sezione urbana", 200},
        {"colFoglio", "Foglio", 180, false, "Foglio", "Foglio", 200},
        {"colParticella", "Particella", 180, false, "Particella", "Particella", 200},
        {"colSubalterno", "Subalterno", 180, false, "Sub", "Subalterno", 200},
        {"colSuperficie", "Superficie", 180, false, "Superficie", "Superficie", 200},
        {"colCategoria", "Categoria", 180, false, "Categoria", "Categoria", 200},
    };
    return columns;
}
