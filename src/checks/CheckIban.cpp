#include "checks/CheckIban.h"

#include "storage/TextRules.h"

bool CheckIban(const QString &text)
{
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    return IbanMod97(compact) == 1;
}

int IbanMod97(const QString &text)
{
    QString s = TextRules::UpperAZ(text);
    if (s.startsWith(QLatin1String("IBAN")))
        s.remove(0, 4);
    s = s.mid(4) + s.left(4);

    QString digits;
    digits.reserve(s.size() * 2);
    for (const QChar ch : s) {
        const char16_t c = ch.unicode();
        if (c >= u'0' && c <= u'9')
            digits += ch;
        else if (c >= u'A' && c <= u'Z')
            digits += QString::number(c - u'A' + 10);
        else
            return 0;
    }

    // Reduce nine digits at a time, so that every piece fits an int: each
    // piece is the last remainder followed by enough further digits to make
    // nine characters (fewer at the end).
    int remainder = 0;
    qsizetype pos = 0;
    bool first = true;
    while (pos < digits.size()) {
        const QString carried = first ? QString() : QString::number(remainder);
        const qsizetype take = 9 - carried.size();
        const QString piece = carried + digits.mid(pos, take);
        pos += take;
        remainder = piece.toInt() % 97;
        first = false;
    }
    return remainder;
}
