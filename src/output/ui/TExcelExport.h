#pragma once
#include "output/ExcelFile.h"

class QWidget;

// The export procedure of both export windows: asks, writes the file into
// the program folder, offers to open it. Every outcome is told to the user.
class TExcelExport
{
public:
    TExcelExport() = delete;

    static void Run(QWidget *parent, const QString &fileName, const QString &worksheet,
                    const QList<ExcelFile::Column> &columns, const QList<QStringList> &rows);
};
