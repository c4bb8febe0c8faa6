/*
 * Reads an .xlsx workbook for the tests by unzipping one part at a time and walking its XML in a
 * single forward pass. The sheet and name readers fetch their part through WorkbookPart, which
 * answers with empty bytes on failure. The XML reader then meets no element, so a missing
 * workbook, a missing part and a damaged one all end as an empty list.
 */
#include "common/WorkbookCells.h"

#include <QFile>
#include <minizip/unzip.h>
#include <QXmlStreamReader>

namespace {
} // namespace

// minizip is the program's own zip library, the same on Windows; the tests'
// paths are plain ASCII.
QByteArray WorkbookPart(const QString &xlsx, const QString &name)
{
    unzFile zip = unzOpen64(QFile::encodeName(xlsx).constData());
    if (!zip)
        return {};
    QByteArray bytes;
    if (unzLocateFile(zip, name.toUtf8().constData(), 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[16384];
        int n = 0;
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, n);
        // The CRC is checked on closing, once the part is read to its end, so a damaged part is
        // emptied rather than returned in pieces.
        if (unzCloseCurrentFile(zip) != UNZ_OK || n < 0)
            bytes.clear();
    }
    unzClose(zip);
    return bytes;
}

namespace {
QByteArray Part(const QString &xlsx, const QString &name) { return WorkbookPart(xlsx, name); }

int ColumnOf(QStringView ref)
{
    int col = 0;
    for (const QChar c : ref) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            break;
        // Base 26 with A as 1: "AB12" gives 1, then 1 * 26 + 2 = 28, so column 27 from zero. A
        // reference without letters gives -1.
        col = col * 26 + (c.unicode() - 'A' + 1);
    }
    return col - 1;
}
} // namespace

QList<QStringList> WorkbookSheetCells(const QString &xlsx, int sheet)
{
    QList<QStringList> rows;
    QXmlStreamReader r(Part(xlsx, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet)));
    int col = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == u"row") {
            rows.append(QStringList());
        } else if (r.name() == u"c" && !rows.isEmpty()) {
            col = ColumnOf(r.attributes().value("r"));
            // Cells left out of the XML become empty strings: C1 straight after A1 still lands at
            // index 2.
            while (rows.last().size() <= col)
                rows.last().append(QString());
        } else if (r.name() == u"t" && !rows.isEmpty() && col >= 0) {
            // Appended, since a cell of rich text has several t elements. Values held in other
            // elements leave their cell empty.
            rows.last()[col] += r.readElementText();
        }
    }
    return rows;
}

QStringList WorkbookSheetNames(const QString &xlsx)
{
    QStringList names;
    QXmlStreamReader r(Part(xlsx, QStringLiteral("xl/workbook.xml")));
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"sheet")
            names << r.attributes().value("name").toString();
    }
    return names;
}
