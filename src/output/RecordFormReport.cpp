/*
 * Lays out the record form as a single page of positioned items, without drawing anything. Rows()
 * is the one table that decides which editor boxes appear, under which label and in what order.
 * RowValues turns the box texts into one value for each row of that table, and Build sets each
 * value beside its label by the same index, so the table, the values and RowCount must agree. The
 * footer text reaches Build as an argument, so the layout never reads a clock or the date and time
 * formats.
 */
#include "output/RecordFormReport.h"

#include "base/AppSettings.h"
#include "storage/TScheda.h"
#include "storage/TextRules.h"

#include <QLocale>
#include <QPageSize>

namespace RecordFormReport {

namespace {

const QColor kLightSteelBlue(0xB0, 0xC4, 0xDE);
const QColor kGold(0xFF, 0xD7, 0x00);

// extraField stays -1 for a row fed by one box, and RowValues then ignores the joiner. The label
// is decoded as UTF-8 because "Città:" is not plain ASCII.
Row MakeRow(const char *label, TScheda::Field field, int extraField = -1, const char *joiner = "")
{
    return Row{QString::fromUtf8(label), QStringLiteral("txt") + QLatin1String(TScheda::Info(field).name), int(field),
               extraField, QString::fromUtf8(joiner)};
}

ReportFont Arial(qreal size) { return ReportFont{QStringLiteral("Arial"), size, false, false}; }

// The workstation's long time format, as it would be written on a clock:
// Qt's long formats add the time zone, which a time of printing does not show.
QString LongTime(const QTime &time)
{
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    QString cleaned;
    bool quoted = false;
    // An apostrophe opens or closes literal text in a Qt format, so a t inside quotes is kept and
    // only a bare one, the zone, is dropped. The quotes stay in the pattern for toString:
    // "HH:mm:ss t" becomes "HH:mm:ss " and is then trimmed. A doubled apostrophe flips the flag
    // twice and leaves it as it was.
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        cleaned += c;
    }
    cleaned = TextRules::Trim(cleaned);
    // A format with nothing but the zone in it would leave no pattern to print the time with.
    if (cleaned.isEmpty())
        cleaned = QStringLiteral("HH:mm:ss");
    return QLocale::system().toString(time, cleaned);
}

} // namespace

const QList<Row> &Rows()
{
    using F = TScheda::Field;
    // Built on the first call and shared afterwards, so the returned reference stays valid. The
    // list must hold RowCount entries: Build indexes it up to RowCount - 1, would read past the
    // end of a shorter one and would not print the surplus of a longer one.
    static const QList<Row> rows = {
        MakeRow("Cognome e nome:", F::Condomino),
        MakeRow("Indirizzo di residenza:", F::Indirizzo),
        MakeRow("CAP:", F::Cap),
        MakeRow("Città:", F::Citta, F::Prov, " "),
        MakeRow("Codice fiscale:", F::CodFisc),
        MakeRow("Partita IVA:", F::PartitaIva),
        MakeRow("Data di nascita:", F::DataNasc),
        MakeRow("Luogo di nascita:", F::LuogoNasc, F::ProvNasc, "  "),
        MakeRow("Tipo documento:", F::TipoDoc),
        MakeRow("Data rilascio:", F::DataRil),
        MakeRow("Data scadenza:", F::DataSca),
        MakeRow("Numero documento:", F::NumDoc),
        MakeRow("Indirizzo immobile:", F::ViaImmobile),
        MakeRow("Piano:", F::Piano),
        MakeRow("Scala:", F::Scala),
        MakeRow("Interno:", F::Interno),
        MakeRow("Titolo di possesso:", F::Titolo),
        MakeRow("Percentuale di possesso:", F::Perc),
        MakeRow("Comproprietari:", F::Comproprietari),
        MakeRow("Rata condominiale:", F::Rata),
        MakeRow("Quota millesimale:", F::Quota),
        MakeRow("Comune catastale:", F::Catasto),
        MakeRow("PEC:", F::Pec),
        MakeRow("Tel. casa:", F::TelCasa),
        MakeRow("Tel. cellulare:", F::TelCel),
        MakeRow("E-mail:", F::Email),
        MakeRow("Sezione:", F::Sezione),
        MakeRow("Foglio:", F::Foglio),
        MakeRow("Particella:", F::Particella),
        MakeRow("Subalterno:", F::Sub),
        MakeRow("Consistenza:", F::Consistenza),
        MakeRow("Superficie:", F::Superficie),
        MakeRow("Zona censuaria:", F::Zona),
        MakeRow("Microzona:", F::Microzona),
        MakeRow("Categoria:", F::Categoria),
        MakeRow("Classe:", F::Classe),
        MakeRow("IBAN condomino:", F::Iban),
        MakeRow("Intestatario C/C:", F::Intestatario),
        MakeRow("Certificazioni impianti:", F::Certificati),
        MakeRow("Destinazione d'uso:", F::Destinazione),
        MakeRow("Persone abitanti:", F::Persone),
        MakeRow("Classe energetica:", F::Energetica),
        MakeRow("Note:", F::Note),
    };
    return rows;
}

QStringList RowValues(const QStringList &boxes)
{
    QStringList values;
    values.reserve(RowCount);
    for (const Row &row : Rows()) {
        // value() gives an empty string for an index past the end, where operator[] would not be
        // allowed.
        QString value = TextRules::Trim(boxes.value(row.field));
        // The joined text is not trimmed again: "Roma" and "RM" give "Roma RM", an empty city
        // gives " RM".
        if (row.extraField >= 0)
            value += row.joiner + TextRules::Trim(boxes.value(row.extraField));
        values << value;
    }
    return values;
}

QString Footer(const QDateTime &when)
{
    return QStringLiteral("Stampa eseguita in data ") + when.date().toString(AppFormats::ShortDateFormat())
         + QStringLiteral(" alle ore ") + LongTime(when.time());
}

ReportDocument Build(const QStringList &boxes, const QString &footer)
{
    ReportDocument report;
    report.name = QStringLiteral("Scheda Condomino");
    report.pageLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                    QPageLayout::Millimeter);
    QList<ReportItem> page;

    ReportItem bar;
    bar.kind = ReportItem::Box;
    bar.name = QStringLiteral("shpTitolo");
    bar.rect = QRectF(1, 1, 188, 5.8);
    bar.fill = kLightSteelBlue;
    bar.outline = Qt::black;
    // Items are painted in list order, so the filled bar has to go in before the title that lies
    // on it.
    page << bar;

    ReportItem title;
    title.name = QStringLiteral("titArcataSup");
    title.rect = QRectF(2, 2, 185.8, 4.2);
    title.text = QStringLiteral("SCHEDA CONDOMINO");
    title.font = Arial(9);
    title.alignment = Qt::AlignCenter;
    page << title;

    const QStringList values = RowValues(boxes);
    for (int k = 0; k < RowCount; ++k) {
        // Rows start every 5 mm and are 4.6 mm high, which leaves a gap of 0.4. The last one, k =
        // 42, starts at 217 and ends at 221.6, just above the footer bar at 223.
        const qreal y = 7 + 5 * k;
        ReportItem frame;
        frame.kind = ReportItem::Box;
        frame.name = QStringLiteral("shpRigo%1").arg(k + 1, 2, 10, QLatin1Char('0'));
        frame.rect = QRectF(1, y, 188, 4.6);
        frame.outline = Qt::black;
        page << frame;

        ReportItem label;
        label.name = QStringLiteral("lblRigo%1").arg(k + 1, 2, 10, QLatin1Char('0'));
        label.rect = QRectF(2, y + 0.5, 37.8, 3.5);
        label.text = Rows()[k].label;
        label.font = Arial(7);
        page << label;

        ReportItem value;
        value.name = Rows()[k].valueName;
        value.rect = QRectF(44, y + 0.5, 144, 3.5);
        value.text = values[k];
        value.font = Arial(7);
        page << value;
    }

    ReportItem separator;
    separator.kind = ReportItem::Line;
    separator.name = QStringLiteral("linSeparatore");
    // Zero width makes the line vertical, at 42 between the labels, which end at 39.8, and the
    // values, which start at 44. It runs from 7 to 221.6, the lower edge of the last frame, so its
    // length has to change with the row pitch or RowCount.
    separator.rect = QRectF(42, 7, 0, 214.6);
    separator.outline = Qt::black;
    page << separator;

    ReportItem footerBar;
    footerBar.kind = ReportItem::Box;
    footerBar.name = QStringLiteral("shpCalce");
    footerBar.rect = QRectF(1, 223, 188, 5.8);
    footerBar.fill = kGold;
    footerBar.outline = Qt::black;
    page << footerBar;

    ReportItem footerText;
    footerText.name = QStringLiteral("txtCalce");
    footerText.rect = QRectF(2, 224, 185.8, 4.2);
    footerText.text = footer;
    footerText.font = Arial(8);
    footerText.alignment = Qt::AlignCenter;
    page << footerText;

    // The lowest item ends at 228.8 mm, inside the 277 mm that A4 portrait leaves between its
    // margins, so no page break is needed.
    report.pages << page;
    return report;
}

} // namespace RecordFormReport
