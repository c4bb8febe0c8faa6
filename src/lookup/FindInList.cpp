#include "lookup/FindInList.h"

#include "storage/TextRules.h"

namespace {

// The typed text with A..Z turned into a..z, every other character kept.
QString lowerAZ(const QString &text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out.at(i).unicode();
        if (c >= u'A' && c <= u'Z')
            out[i] = QChar(char16_t(c + 32));
    }
    return out;
}

} // namespace

FindOutcome FindInList(int count, const std::function<QString(int)> &lineAt, int current,
                       const QString &typed, QString &lastFind)
{
    FindOutcome out;
    if (count <= 0) {
        out.emptyList = true;
        return out;
    }
    int c = (current < 0 || current >= count) ? 0 : current;
    out.current = c;

    const QString k = lowerAZ(typed);
    const bool repeated = (k == lastFind);
    lastFind = k;
    if (k.isEmpty())
        return out;

    auto matches = [&](int i) { return TextRules::ContainsFolded(lineAt(i), k); };

    // A new find tests line 0 first and then goes round once; a repeated one
    // goes round from the line after the current one and ends on it.
    const int start = repeated ? c : 0;
    if (!repeated && matches(0)) {
        out.current = 0;
        out.found = true;
        return out;
    }
    int i = start;
    do {
        i = (i + 1) % count;
        if (matches(i)) {
            out.current = i;
            out.found = true;
            return out;
        }
    } while (i != start);
    return out;
}

FindOutcome FindInList(const QStringList &lines, int current, const QString &typed, QString &lastFind)
{
    return FindInList(int(lines.size()), [&lines](int i) { return lines.at(i); }, current, typed, lastFind);
}
