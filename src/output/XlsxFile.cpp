#include "output/XlsxFile.h"

#include "base/ProgramFolder.h"
#include "storage/TextRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>
#include <QTemporaryDir>
#include <xlsxwriter.h>

#include <map>
#include <type_traits>

#ifdef _WIN32
#include <windows.h>
#endif

namespace XlsxFile {

namespace {
// libxlsxwriter takes UTF-8 text.
QByteArray Utf8(const QString &text) { return text.toUtf8(); }

// The functions of libxlsxwriter this file calls. The library (with the
// cryptography library it needs) is loaded on the first workbook, not when
// the program starts: most sessions never write one, and loading it took a
// good part of the program's start-up.
struct Api {
    decltype(&::workbook_new_opt) workbook_new_opt;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet;
    decltype(&::workbook_add_format) workbook_add_format;
    decltype(&::workbook_close) workbook_close;
    decltype(&::format_set_bold) format_set_bold;
    decltype(&::format_set_num_format) format_set_num_format;
    decltype(&::format_set_align) format_set_align;
    decltype(&::worksheet_set_column_pixels) worksheet_set_column_pixels;
    decltype(&::worksheet_freeze_panes) worksheet_freeze_panes;
    decltype(&::worksheet_write_string) worksheet_write_string;
    decltype(&::lxw_strerror) lxw_strerror;
};

// The copy in the program folder's lib/ (the portable folder carries one)
// when there is one, else the system's.
QString LibraryFile()
{
    const QString inFolder = ProgramFolder() + QStringLiteral("lib/") + LibraryName();
    return QFileInfo::exists(inFolder) ? inFolder : LibraryName();
}

// The library's functions, loaded once per file; nullptr, with the reason in
// error, when the library or one of its functions cannot be loaded.
const Api *LoadApi(QString &error)
{
    static QMutex mutex;
    static std::map<QString, Api> loaded; // its entries never move
    const QMutexLocker lock(&mutex);
    const QString file = LibraryFile();
    if (const auto it = loaded.find(file); it != loaded.end())
        return &it->second;
    // A library that serves is never unloaded: a QLibrary left alone keeps it
    // in the process.
    QLibrary library(file);
#ifdef _WIN32
    // Windows looks for the libraries a DLL needs beside the program, not
    // beside the DLL: lib/ is added to the search for this one load.
    const bool inFolder = QFileInfo(file).isAbsolute();
    if (inFolder)
        SetDllDirectoryW(reinterpret_cast<const wchar_t *>(
            QDir::toNativeSeparators(QFileInfo(file).absolutePath()).utf16()));
    const bool loadedNow = library.load();
    if (inFolder)
        SetDllDirectoryW(nullptr);
    if (!loadedNow) {
#else
    if (!library.load()) {
#endif
        // Qt's reason names the file.
        error = QStringLiteral("Impossibile usare la libreria che scrive i file .xlsx. %1").arg(library.errorString());
        return nullptr;
    }
    Api api{};
    const char *missing = nullptr;
    const auto resolve = [&](auto &function, const char *name) {
        if (!missing && !(function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name))))
            missing = name;
    };
    resolve(api.workbook_new_opt, "workbook_new_opt");
    resolve(api.workbook_add_worksheet, "workbook_add_worksheet");
    resolve(api.workbook_add_format, "workbook_add_format");
    resolve(api.workbook_close, "workbook_close");
    resolve(api.format_set_bold, "format_set_bold");
    resolve(api.format_set_num_format, "format_set_num_format");
    resolve(api.format_set_align, "format_set_align");
    resolve(api.worksheet_set_column_pixels, "worksheet_set_column_pixels");
    resolve(api.worksheet_freeze_panes, "worksheet_freeze_panes");
    resolve(api.worksheet_write_string, "worksheet_write_string");
    resolve(api.lxw_strerror, "lxw_strerror");
    if (missing) {
        error = QStringLiteral("Impossibile usare la libreria che scrive i file .xlsx: in %1 manca la funzione %2.")
                    .arg(QDir::toNativeSeparators(library.fileName()), QString::fromLatin1(missing));
        // Let go of it: Windows keeps a loaded file from being replaced or
        // removed, and the user must be able to put the right one there.
        library.unload();
        return nullptr;
    }
    return &loaded.emplace(file, api).first->second;
}
} // namespace

// The version this program was built against.
QString LibraryName()
{
#if defined(_WIN32)
    return QStringLiteral("libxlsxwriter.dll"); // as MinGW names it
#elif defined(__APPLE__)
    return QStringLiteral("libxlsxwriter." LXW_SOVERSION ".dylib");
#else
    return QStringLiteral("libxlsxwriter.so." LXW_SOVERSION);
#endif
}

bool Build(const QString &worksheet, const QList<ExcelFile::Column> &columns, const QList<QStringList> &rows,
           QByteArray &workbook, QString &error)
{
    return Build(worksheet, columns, rows, {}, workbook, error);
}

bool Build(const QString &worksheet, const QList<ExcelFile::Column> &columns, const QList<QStringList> &rows,
           const QList<Sheet> &more, QByteArray &workbook, QString &error)
{
    const Api *lxw = LoadApi(error);
    if (!lxw)
        return false;
    // The library writes a file of its own; it is put together in a private
    // temporary folder and read back, so that the caller can replace the
    // target the safe way (nothing of a previous export is lost on failure).
    QTemporaryDir dir;
    if (!dir.isValid()) {
        error = QStringLiteral("Impossibile creare una cartella temporanea: %1").arg(dir.errorString());
        return false;
    }
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("esportazione.xlsx")));
    const QByteArray tmpdir = QFile::encodeName(dir.path());
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE; // rows go to disk as they are written
    options.tmpdir = const_cast<char *>(tmpdir.constData());
    lxw_workbook *book = lxw->workbook_new_opt(path.constData(), &options);
    if (!book) {
        error = QStringLiteral("Impossibile creare la cartella di lavoro.");
        return false;
    }
    lxw_format *header = lxw->workbook_add_format(book);
    lxw->format_set_bold(header);
    lxw->format_set_num_format(header, "@");
    lxw->format_set_align(header, LXW_ALIGN_LEFT);
    lxw_format *text = lxw->workbook_add_format(book);
    lxw->format_set_num_format(text, "@"); // text, never a number
    lxw->format_set_align(text, LXW_ALIGN_LEFT);

    lxw_error e = LXW_NO_ERROR;
    const auto writeSheet = [&](const QString &name, const QList<ExcelFile::Column> &cols,
                                const QList<QStringList> &cells) {
        // A worksheet name holds at most 31 characters and none of []:*?/\ .
        QString sheetName = name.left(31);
        for (const QChar c : QStringLiteral("[]:*?/\\"))
            sheetName.replace(c, QLatin1Char('_'));
        lxw_worksheet *sheet = lxw->workbook_add_worksheet(book, Utf8(sheetName).constData());
        if (!sheet) {
            e = LXW_ERROR_MEMORY_MALLOC_FAILED;
            return;
        }
        for (lxw_col_t c = 0; c < lxw_col_t(cols.size()) && e == LXW_NO_ERROR; ++c)
            e = lxw->worksheet_set_column_pixels(sheet, c, c, uint32_t(cols[c].width), text);
        if (e == LXW_NO_ERROR)
            lxw->worksheet_freeze_panes(sheet, 1, 0);
        for (lxw_col_t c = 0; c < lxw_col_t(cols.size()) && e == LXW_NO_ERROR; ++c)
            e = lxw->worksheet_write_string(sheet, 0, c, Utf8(cols[c].label).constData(), header);
        lxw_row_t r = 1;
        for (const QStringList &row : cells) {
            if (e != LXW_NO_ERROR)
                break;
            for (lxw_col_t c = 0; c < lxw_col_t(cols.size()) && e == LXW_NO_ERROR; ++c) {
                // The same text the .xls file holds: trimmed, nothing escaped
                // (the library writes proper XML).
                const QString cell = TextRules::Trim(row.value(cols[c].gridColumn));
                if (!cell.isEmpty())
                    e = lxw->worksheet_write_string(sheet, r, c, Utf8(cell).constData(), text);
            }
            ++r;
        }
    };
    writeSheet(worksheet, columns, rows);
    for (const Sheet &s : more)
        if (e == LXW_NO_ERROR)
            writeSheet(s.name, s.columns, s.rows);
    const lxw_error closed = lxw->workbook_close(book); // frees the workbook in any case
    if (e == LXW_NO_ERROR)
        e = closed;
    if (e != LXW_NO_ERROR) {
        error = QStringLiteral("Impossibile scrivere la cartella di lavoro: %1").arg(QString::fromUtf8(lxw->lxw_strerror(e)));
        return false;
    }
    QFile built(QFile::decodeName(path));
    if (!built.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Impossibile leggere la cartella di lavoro scritta: %1").arg(built.errorString());
        return false;
    }
    workbook = built.readAll();
    return true;
}

} // namespace XlsxFile
