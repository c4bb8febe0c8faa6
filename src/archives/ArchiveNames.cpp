#include "archives/ArchiveNames.h"

#include "base/FileNames.h"
#include "storage/SafeFile.h"
#include "storage/TextRules.h"

#include <QDirIterator>
#include <algorithm>

namespace ArchiveNames {

QStringList List(const QString &folder)
{
    QStringList names;
    // Plain files only: no folders, pipes, sockets, devices, and no links,
    // not even to a file: a link is no archive of this folder (deleting it
    // would leave the archive where it is).
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        it.next();
        if (!it.fileInfo().isFile() || it.fileInfo().isSymLink())
            continue;
        const QString name = it.fileName();
        if (name.size() < 4 || TextRules::UpperAZ(name.right(4)) != QLatin1String(".VLR"))
            continue;
#ifdef _WIN32
        // A folder's listing shows a named pipe or a device of a folder
        // served from Linux as a plain file, and a device name ("NUL.vlr")
        // is the device whatever the listing says: what the name leads to
        // decides.
        if (SafeFile::KindOf(it.filePath()) != SafeFile::Kind::Regular)
            continue;
#endif
        names.append(name);
    }
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return TextRules::CompareListOrder(a, b) < 0; });
    return names;
}

bool IsSafeName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name)
        if (FileNames::IsForbiddenCharacter(c))
            return false;
    // Windows drops a trailing blank or dot from a file name, so such a name
    // would not be the file that was asked for ("." and ".." included).
    const QChar last = name.back();
    if (last == QLatin1Char(' ') || last == QLatin1Char('.'))
        return false;
    // Device names, reserved on Windows whatever follows the first dot.
    return !FileNames::IsDeviceName(name);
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
