/*
 * Trims, compares and searches QString text by UTF-16 code unit. The upper-casing, the ordering
 * and the search share one fold of a..z to A..Z, so texts that compare as equal also find each
 * other. Nothing here consults the locale.
 */
#include "storage/TextRules.h"

namespace TextRules {

namespace {
inline char16_t fold(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }
}

QString Trim(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start).unicode() <= 32)
        ++start;
    // On text made up of blanks start has already reached end, so this loop does not run and mid
    // returns an empty string.
    while (end > start && text.at(end - 1).unicode() <= 32)
        --end;
    if (start == 0 && end == text.size())
        return text;
    return text.mid(start, end - start);
}

QString UpperAZ(const QString &text)
{
    QString out = text;
    char16_t *p = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < out.size(); ++i)
        p[i] = fold(p[i]);
    return out;
}

int CompareListOrder(const QString &a, const QString &b)
{
    const qsizetype n = qMin(a.size(), b.size());
    const char16_t *pa = reinterpret_cast<const char16_t *>(a.constData());
    const char16_t *pb = reinterpret_cast<const char16_t *>(b.constData());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ca = fold(pa[i]);
        const char16_t cb = fold(pb[i]);
        // Folding goes upwards, so '_' (95) sorts after the letters: "a_" against "AB" compares 95
        // with 66 and gives 1.
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

int IndexOfFolded(const QString &haystack, const QString &needle, int from)
{
    const qsizetype h = haystack.size();
    const qsizetype n = needle.size();
    if (from < 0)
        from = 0;
    // With a text of 3, from 3 gives 3 and from 4 gives -1.
    if (n == 0)
        return from <= h ? from : -1;
    const char16_t *ph = reinterpret_cast<const char16_t *>(haystack.constData());
    const char16_t *pn = reinterpret_cast<const char16_t *>(needle.constData());
    const char16_t first = fold(pn[0]);
    for (qsizetype i = from; i + n <= h; ++i) {
        if (fold(ph[i]) != first)
            continue;
        qsizetype j = 1;
        while (j < n && fold(ph[i + j]) == fold(pn[j]))
            ++j;
        if (j == n)
            return int(i);
    }
    return -1;
}

bool ContainsFolded(const QString &haystack, const QString &needle)
{
    return IndexOfFolded(haystack, needle, 0) >= 0;
}

} // namespace TextRules
