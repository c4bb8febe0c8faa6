#include "lookup/SummaryLine.h"

namespace {

// The field's text padded with blanks to the width, or cut to it. The text
// is already trimmed by the taking rule.
void appendColumn(QString &line, const QString &text, int width)
{
    if (text.size() >= width) {
        line.append(QStringView(text).left(width));
    } else {
        line.append(text);
        line.append(QString(width - text.size(), QLatin1Char(' ')));
    }
}

} // namespace

QString SummaryLine(const TScheda &scheda)
{
    const QString rata = scheda.Get(TScheda::Rata);
    QString line;
    line.reserve(SummaryLineFixedWidth + rata.size());
    appendColumn(line, scheda.Get(TScheda::Condomino), 30);
    line.append(u"  C.F. ");
    appendColumn(line, scheda.Get(TScheda::CodFisc), 16);
    line.append(u"  Cel. ");
    appendColumn(line, scheda.Get(TScheda::TelCel), 15);
    line.append(u"  Citt\u00E0: ");
    appendColumn(line, scheda.Get(TScheda::Citta), 25);
    line.append(u"  Millesimi: ");
    appendColumn(line, scheda.Get(TScheda::Quota), 10);
    line.append(u"  Rata: \u20AC ");
    line.append(rata);
    return line;
}
