#include "archives/ArchiveNames.h"

#include "storage/TextRules.h"

#include <QDirIterator>
#include <algorithm>

namespace ArchiveNames {

QStringList List(const QString &folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (name.size() >= 4 && TextRules::UpperAZ(name.right(4)) == QLatin1String(".VLR"))
            names.append(name);
    }
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return TextRules::CompareListOrder(a, b) < 0; });
    return names;
}

bool IsSafeName(const QString &name)
{
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name)
        if (c.unicode() < 32 || c.unicode() == 127)
            return false;
    return true;
}

bool IsFilteredCharacter(QChar c)
{
    switch (c.unicode()) {
    case 0x0022: case 0x002A: case 0x002F: case 0x003A: case 0x003C: case 0x003E: case 0x003F:
    case 0x005C: case 0x00B0: case 0x00C7: case 0x00D1: case 0x00E7: case 0x00F1:
        return true;
    default:
        return false;
    }
}

} // namespace ArchiveNames
