/*
 * Registers the fonts found beside the program with Qt, in name order; a file Qt rejects is left
 * out of the count and does not stop the rest.
 */
#include "base/BundledFonts.h"

#include "base/ProgramFolder.h"

#include <QDir>
#include <QFontDatabase>

namespace BundledFonts {

QString Folder() { return ProgramFolder() + QStringLiteral("lib/fonts/"); }

int Load()
{
    const QDir dir(Folder());
    if (!dir.exists())
        return 0;
    int loaded = 0;
    const QStringList files = dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")},
                                            QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &file : files) {
        // addApplicationFont returns -1 on failure, so 0 is a valid id.
        if (QFontDatabase::addApplicationFont(dir.filePath(file)) >= 0)
            ++loaded;
    }
    return loaded;
}

} // namespace BundledFonts
