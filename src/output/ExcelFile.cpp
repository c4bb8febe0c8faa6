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
    // The markup is ASCII, the same bytes in every encoding: it goes in as
    // bytes, and only the texts (worksheet, labels, cells) pass through the
    // code page. A large archive has far more markup than text.
    QByteArray out;
    out.reserve(2000 + rows.size() * columns.size() * 48);
    out += QByteArrayLiteral(
        "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
        "xmlns=\"http://www.w3.org/TR/REC-html40\">"
        "<head>"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
        "<!--[if gte mso 9]><xml>"
        "<x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet>"
        "<x:Name>");
    out += Cp1252::Encode(worksheet);
    out += QByteArrayLiteral(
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
        out += QByteArrayLiteral("<td style=\"text-align: left; font-weight: bold;\" width=");
        out += QByteArray::number(c.width);
        out += '>';
        out += Cp1252::Encode(c.label);
        out += QByteArrayLiteral("</td>");
    }
    out += QByteArrayLiteral("</tr>");
    static const QByteArray kCell = QByteArrayLiteral("<td style=\"text-align: left;\">");
    static const QByteArray kCellEnd = QByteArrayLiteral("</td>");
    for (const QStringList &row : rows) {
        out += QByteArrayLiteral("<tr>");
        for (const Column &c : columns) {
            out += kCell;
            out += Cp1252::Encode(CellText(row.value(c.gridColumn)));
            out += kCellEnd;
        }
        out += QByteArrayLiteral("</tr>");
    }
    out += QByteArrayLiteral("</table></body></html>");
    return out;
}

} // namespace ExcelFile
