#include "lookup/SummaryLine.h"

#include "storage/Cp1252.h"

namespace {

// Appends the field's characters straight from the record bytes, padded with
// blanks to the width or cut to it. One byte is one character, so widths
// counted in bytes are widths in characters.
void appendColumn(QString &line, QByteArrayView bytes, int width)
{
    const qsizetype n = qMin<qsizetype>(bytes.size(), width);
    Cp1252::DecodeAppend(line, bytes.data(), int(n));
    if (n < width)
        line.resize(line.size() + (width - n), QLatin1Char(' '));
}

} // namespace

QString SummaryLine(const TScheda &scheda)
{
    const QByteArrayView rata = scheda.Bytes(TScheda::Rata);
    QString line;
    line.reserve(SummaryLineFixedWidth + rata.size());
    appendColumn(line, scheda.Bytes(TScheda::Condomino), 30);
    line.append(u"  C.F. ");
    appendColumn(line, scheda.Bytes(TScheda::CodFisc), 16);
    line.append(u"  Cel. ");
    appendColumn(line, scheda.Bytes(TScheda::TelCel), 15);
    line.append(u"  Citt\u00E0: ");
    appendColumn(line, scheda.Bytes(TScheda::Citta), 25);
    line.append(u"  Millesimi: ");
    appendColumn(line, scheda.Bytes(TScheda::Quota), 10);
    line.append(u"  Rata: \u20AC ");
    Cp1252::DecodeAppend(line, rata.data(), int(rata.size()));
    return line;
}
