#pragma once
#include "output/ExcelFile.h"

#include <functional>

class QWidget;

// The export procedure of both export windows: asks, writes the file into
// the program folder, offers to open it. Every outcome is told to the user.
class TExcelExport
{
public:
    TExcelExport() = delete;

    static void Run(QWidget *parent, const QString &fileName, const QString &worksheet,
                    const QList<ExcelFile::Column> &columns, const QList<QStringList> &rows);
    // The same with the rows of an export grid, the file streamed to disk.
    static void RunGrid(QWidget *parent, const QString &fileName, const QString &worksheet,
                        const QList<ExcelFile::Column> &columns, const ExportTables::Rows &rows);

    // The same as an .xlsx workbook, named as fileName with ".xlsx" for
    // ".xls" (cells as text: leading zeros kept in every spreadsheet program).
    static void RunGridXlsx(QWidget *parent, const QString &fileName, const QString &worksheet,
                            const QList<ExcelFile::Column> &columns, const ExportTables::Rows &rows);

    // After "Si vuole aprire il file di Excel?" was answered Sì: asks the
    // desktop to open 'path'; when no program on the computer opens it,
    // says where the file was saved and offers to show its folder.
    static void OpenExported(QWidget *parent, const QString &path);

private:
    // Asks, writes with 'write' (false: it failed), tells the outcome.
    static void Run(QWidget *parent, const QString &fileName,
                    const std::function<bool(const QString &path)> &write);
};
