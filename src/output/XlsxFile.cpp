#include "output/XlsxFile.h"

#include "storage/TextRules.h"

#include <QFile>
#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace XlsxFile {

namespace {
// libxlsxwriter takes UTF-8 text.
QByteArray Utf8(const QString &text) { return text.toUtf8(); }

QString Reason(lxw_error e) { return QString::fromUtf8(lxw_strerror(e)); }
} // namespace

bool Build(const QString &worksheet, const QList<ExcelFile::Column> &columns, const QList<QStringList> &rows,
           QByteArray &workbook, QString &error)
{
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
    lxw_workbook *book = workbook_new_opt(path.constData(), &options);
    if (!book) {
        error = QStringLiteral("Impossibile creare la cartella di lavoro.");
        return false;
    }
    // A worksheet name holds at most 31 characters and none of []:*?/\ .
    QString sheetName = worksheet.left(31);
    for (const QChar c : QStringLiteral("[]:*?/\\"))
        sheetName.replace(c, QLatin1Char('_'));
    lxw_worksheet *sheet = workbook_add_worksheet(book, Utf8(sheetName).constData());
    lxw_format *header = workbook_add_format(book);
    format_set_bold(header);
    format_set_num_format(header, "@");
    format_set_align(header, LXW_ALIGN_LEFT);
    lxw_format *text = workbook_add_format(book);
    format_set_num_format(text, "@"); // text, never a number
    format_set_align(text, LXW_ALIGN_LEFT);

    lxw_error e = LXW_NO_ERROR;
    for (lxw_col_t c = 0; c < lxw_col_t(columns.size()) && e == LXW_NO_ERROR; ++c)
        e = worksheet_set_column_pixels(sheet, c, c, uint32_t(columns[c].width), text);
    if (e == LXW_NO_ERROR)
        worksheet_freeze_panes(sheet, 1, 0);
    for (lxw_col_t c = 0; c < lxw_col_t(columns.size()) && e == LXW_NO_ERROR; ++c)
        e = worksheet_write_string(sheet, 0, c, Utf8(columns[c].label).constData(), header);
    lxw_row_t r = 1;
    for (const QStringList &row : rows) {
        if (e != LXW_NO_ERROR)
            break;
        for (lxw_col_t c = 0; c < lxw_col_t(columns.size()) && e == LXW_NO_ERROR; ++c) {
            // The same text the .xls file holds: trimmed, nothing escaped
            // (the library writes proper XML).
            const QString cell = TextRules::Trim(row.value(columns[c].gridColumn));
            if (!cell.isEmpty())
                e = worksheet_write_string(sheet, r, c, Utf8(cell).constData(), text);
        }
        ++r;
    }
    const lxw_error closed = workbook_close(book); // frees the workbook in any case
    if (e == LXW_NO_ERROR)
        e = closed;
    if (e != LXW_NO_ERROR) {
        error = QStringLiteral("Impossibile scrivere la cartella di lavoro: %1").arg(Reason(e));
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
