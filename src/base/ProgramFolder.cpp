/*
 * Gives the folder of the executable unless a test has set an override. Both paths end in "/", so
 * callers can append a name directly.
 */
#include "base/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &override_()
{
    static QString folder;
    return folder;
}

QString withSeparator(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
} // namespace

QString ProgramFolder()
{
    if (!override_().isEmpty())
        return override_();
    return withSeparator(QCoreApplication::applicationDirPath());
}

void SetProgramFolderForTesting(const QString &folder)
{
    // Empty stays empty, without a separator, because ProgramFolder takes a non-empty override as
    // set.
    override_() = folder.isEmpty() ? QString() : withSeparator(folder);
}
