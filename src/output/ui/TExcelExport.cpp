/*
 * Exports a table to an Excel file in the program folder. Each public entry point wraps its own
 * way of making the file in a lambda and passes it to the private Run, which asks first, calls the
 * lambda with the full path and tells the outcome. The lambda returns false whether building or
 * saving failed, so both end in the same message. It captures by reference, which holds because
 * Run calls it before returning.
 */
#include "output/ui/TExcelExport.h"
#include <QFileInfo>
#include <QDir>

#include "base/ProgramFolder.h"
#include "base/TMisc.h"
#include "widgets/MessageBox.h"
#include "storage/SafeFile.h"
#include "output/ExportTables.h"
#include "output/XlsxFile.h"

void TExcelExport::Run(QWidget *parent, const QString &fileName, const QString &worksheet,
                       const QList<ExcelFile::Column> &columns, const QList<QStringList> &rows)
{
    Run(parent, fileName, [&](const QString &path) {
        return SafeFile::Write(path, ExcelFile::Build(worksheet, columns, rows));
    });
}

void TExcelExport::RunGrid(QWidget *parent, const QString &fileName, const QString &worksheet,
                           const QList<ExcelFile::Column> &columns, const ExportTables::Rows &rows)
{
    Run(parent, fileName, [&](const QString &path) {
        // Written piece by piece as it is made: a file of a hundred
        // megabytes never sits whole in memory.
        SafeFile::Writer writer(path);
        // The chain stops at the first step that fails, so commit is reached only when the file
        // was opened and every piece of it written.
        return writer.open() &&
               ExcelFile::Write(worksheet, columns, rows,
                                [&writer](const char *data, qint64 size) { return writer.write(data, size); }) &&
               writer.commit();
    });
}

void TExcelExport::RunGridXlsx(QWidget *parent, const QString &fileName, const QString &worksheet,
                               const QList<ExcelFile::Column> &columns, const ExportTables::Rows &rows)
{
    QString xlsx = fileName;
    // "Dati.xls" becomes "Dati.xlsx". The match is case-sensitive and looks at the end only, so a
    // name already ending in ".xlsx" stays as it is.
    if (xlsx.endsWith(QLatin1String(".xls")))
        xlsx += QLatin1Char('x');
    Run(parent, xlsx, [&](const QString &path) {
        // Unlike RunGrid, this holds the whole table in memory, and then the whole workbook too,
        // before anything goes to disk.
        QList<QStringList> cells;
        cells.reserve(rows.rowCount());
        for (int r = 0; r < rows.rowCount(); ++r) {
            QStringList row;
            row.reserve(rows.columnCount());
            for (int c = 0; c < rows.columnCount(); ++c)
                row << rows.cell(r, c);
            cells.append(row);
        }
        QByteArray workbook;
        QString error;
        return XlsxFile::Build(worksheet, columns, cells, workbook, error) && SafeFile::Write(path, workbook);
    });
}

void TExcelExport::Run(QWidget *parent, const QString &fileName, const std::function<bool(const QString &path)> &write)
{
    if (!MessageBox::Confirm(parent, QStringLiteral(
            "L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero di schede "
            "presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?")))
        return;

    // No separator is added between the two, so the folder must bring its own at the end.
    const QString path = ProgramFolder() + fileName;
    // The new file replaces the old one only once it is complete on the
    // medium: a failed export (a full disk too) leaves the previous file as
    // it was.
    if (!write(path)) {
        MessageBox::ShowPlain(parent, QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                                     "Accertarsi che il file di Excel non sia già aperto."));
        return;
    }

    if (MessageBox::Confirm(parent, QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\n"
                                                   "Si vuole aprire il file di Excel?")))
        OpenExported(parent, path);
}

void TExcelExport::OpenExported(QWidget *parent, const QString &path)
{
    // The quotes keep a path with spaces in one piece.
    if (TMisc::Open(QLatin1Char('"') + path + QLatin1Char('"')))
        return;
    const QString folder = QFileInfo(path).absolutePath();
    if (MessageBox::Confirm(parent, QStringLiteral("Sul computer non c'è un programma che apra questo tipo di file.\r\n\r\n"
                                                   "Il file è stato salvato in:\r\n%1\r\n\r\n"
                                                   "Si vuole aprire la cartella che lo contiene?")
                                        .arg(QDir::toNativeSeparators(path))))
        TMisc::Open(QLatin1Char('"') + folder + QLatin1Char('"'));
}
