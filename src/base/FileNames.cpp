/*
 * Tests whether a file name is usable on Windows and Linux, by character, by reserved name and by
 * length. The three tests do not call each other, so a name has passed only when a caller has
 * applied them all.
 */
#include "base/FileNames.h"

#include <QDir>

namespace FileNames {

bool IsForbiddenCharacter(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 32 || u == 127)
        return true;
    switch (u) {
    case u'<': case u'>': case u':': case u'"': case u'/': case u'\\': case u'|': case u'?': case u'*':
        return true;
    default:
        return false;
    }
}

bool IsDeviceName(const QString &name)
{
    // Without a dot indexOf gives -1, and left(-1) keeps the whole name. "nul .vlr" gives "nul ",
    // then "nul".
    QString stem = name.left(name.indexOf(QLatin1Char('.')));
    while (!stem.isEmpty() && stem.back() == QLatin1Char(' '))
        stem.chop(1);
    QString upper;
    for (const QChar c : stem)
        upper += (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? QChar(c.unicode() - 32) : c;
    if (upper == QLatin1String("CON") || upper == QLatin1String("PRN") || upper == QLatin1String("AUX")
        || upper == QLatin1String("NUL"))
        return true;
    // Exactly four characters, so "COM" and "COM10" are ordinary names.
    if (upper.size() != 4 || !(upper.startsWith(QLatin1String("COM")) || upper.startsWith(QLatin1String("LPT"))))
        return false;
    const char16_t last = upper.at(3).unicode();
    return (last >= u'0' && last <= u'9') || last == u'\u00B9' || last == u'\u00B2' || last == u'\u00B3';
}

bool FitsFileSystem(const QString &folder, const QString &name)
{
#ifdef _WIN32
    if (name.size() > 255)
        return false;
    QString path = QDir::toNativeSeparators(QDir(folder).absolutePath());
    if (!path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('\\');
    // The folder "C:\V\" takes 5 characters, which leaves 254 for the name.
    return path.size() + name.size() <= 259;
#else
    Q_UNUSED(folder);
    return name.toUtf8().size() <= 255;
#endif
}

} // namespace FileNames
