#include "common/WorkbookCells.h"

#include <QProcess>
#include <QXmlStreamReader>

namespace {
QByteArray Part(const QString &xlsx, const QString &name)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, name});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

int ColumnOf(QStringView ref)
{
    int col = 0;
    for (const QChar c : ref) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            break;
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
            while (rows.last().size() <= col)
                rows.last().append(QString());
        } else if (r.name() == u"t" && !rows.isEmpty() && col >= 0) {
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
