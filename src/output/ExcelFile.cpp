#include "output/ExcelFile.h"

#include "storage/Cp1252.h"
#include "storage/TextRules.h"

namespace ExcelFile {

QString CellText(const QString &cell)
{
    QString text = TextRules::Trim(cell);
    if (text.contains(QLatin1Char('&')))
        text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    if (text.contains(QLatin1Char('<')))
        text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    if (text.contains(QLatin1Char('>')))
        text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return text;
}

QByteArray Build(const QString &worksheet, const QList<Column> &columns, const QList<QStringList> &rows)
{
    QString text;
    text.reserve(2000 + rows.size() * columns.size() * 48);
    text += QLatin1String(
        "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
        "xmlns=\"http://www.w3.org/TR/REC-html40\">"
        "<head>"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
        "<!--[if gte mso 9]><xml>"
        "<x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet>"
        "<x:Name>");
    text += worksheet;
    text += QLatin1String(
        "</x:Name>"
        "<x:WorksheetOptions><x:Selected/><x:Panes><x:Pane>"
        "<x:Number>1</x:Number><x:ActiveRow>3</x:ActiveRow>"
        "</x:Pane></x:Panes>"
        "<x:ProtectContents>False</x:ProtectContents>"
        "<x:ProtectObjects>False</x:ProtectObjects>"
        "<x:ProtectScenarios>False</x:ProtectScenarios>"
        "</x:WorksheetOptions></x:ExcelWorksheet></x:ExcelWorksheets></x:ExcelWorkbook>"
        "</xml><![endif]-->"
        "</head><body><table x:str><tr>");
    for (const Column &c : columns) {
        text += QLatin1String("<td style=\"text-align: left; font-weight: bold;\" width=");
        text += QString::number(c.width);
        text += QLatin1Char('>');
        text += c.label;
        text += QLatin1String("</td>");
    }
    text += QLatin1String("</tr>");
    for (const QStringList &row : rows) {
        text += QLatin1String("<tr>");
        for (const Column &c : columns) {
            text += QLatin1String("<td style=\"text-align: left;\">");
            text += CellText(row.value(c.gridColumn));
            text += QLatin1String("</td>");
        }
        text += QLatin1String("</tr>");
    }
    text += QLatin1String("</table></body></html>");
    return Cp1252::Encode(text);
}

} // namespace ExcelFile
