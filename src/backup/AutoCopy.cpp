/*
 * Keeps the settings of the automatic copy in an ini file and tells from file names whether
 * today's copy exists and which old ones go. Due and Prune both rely on Copies, which accepts just
 * the names matching CopyName, so other files in the folder are neither counted nor deleted.
 */
#include "backup/AutoCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>
#include <utility>

namespace AutoCopy {

namespace {
const QRegularExpression &CopyName()
{
    static const QRegularExpression re(
        QStringLiteral("^Vellora-copia-(\\d{4}-\\d\\d-\\d\\d)-\\d{4}(-\\d+)?\\.zip$"));
    return re;
}

// The copies in the folder, oldest first: their names sort by date and time.
QStringList Copies(const QString &folder)
{
    QStringList names;
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks)) {
        if (CopyName().match(info.fileName()).hasMatch())
            names << info.fileName();
    }
    // By date and time, then "...-1015.zip" before "...-1015-2.zip".
    auto key = [](const QString &name) {
        const QRegularExpressionMatch m = CopyName().match(name);
        // "Vellora-copia-" has 14 characters and date with time the next 15. Without a suffix the
        // number is 1, with "-2" it is 2. Plain text order would put "-2.zip" before ".zip",
        // because '-' sorts before '.'.
        return std::make_pair(name.mid(14, 15), m.captured(2).isEmpty() ? 1 : m.captured(2).mid(1).toInt());
    };
    std::sort(names.begin(), names.end(), [&key](const QString &a, const QString &b) { return key(a) < key(b); });
    return names;
}
} // namespace

QString SettingsPath(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("CopiaAutomatica.ini"));
}

Settings Load(const QString &programFolder)
{
    Settings s;
    if (!QFileInfo::exists(SettingsPath(programFolder)))
        return s;
    QSettings ini(SettingsPath(programFolder), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("CopiaAutomatica"));
    s.enabled = ini.value(QStringLiteral("Attiva"), false).toBool();
    s.folder = ini.value(QStringLiteral("Cartella")).toString();
    // Limits edited files too: 0 becomes 1, 1000 becomes 365, and text that is no number reads as
    // 0 and so becomes 1.
    s.keep = qBound(MinKeep, ini.value(QStringLiteral("Conserva"), 7).toInt(), MaxKeep);
    return s;
}

bool Save(const QString &programFolder, const Settings &settings, QString *error)
{
    QSettings ini(SettingsPath(programFolder), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("CopiaAutomatica"));
    ini.setValue(QStringLiteral("Attiva"), settings.enabled);
    ini.setValue(QStringLiteral("Cartella"), settings.folder);
    ini.setValue(QStringLiteral("Conserva"), qBound(MinKeep, settings.keep, MaxKeep));
    ini.endGroup();
    // Writes now, so that status() below reflects the actual write.
    ini.sync();
    if (ini.status() != QSettings::NoError) {
        if (error)
            *error = QStringLiteral("Impossibile salvare l'impostazione della copia automatica in %1.")
                         .arg(QDir::toNativeSeparators(SettingsPath(programFolder)));
        return false;
    }
    return true;
}

bool Due(const Settings &settings, const QDate &today)
{
    if (!settings.enabled || settings.folder.isEmpty())
        return false;
    const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
    for (const QString &name : Copies(settings.folder))
        if (CopyName().match(name).captured(1) == day)
            return false;
    return true;
}

QStringList Prune(const QString &folder, int keep)
{
    QStringList removed;
    QStringList copies = Copies(folder);
    // With 9 copies and keep 7 the two oldest go. takeFirst shortens the list even when a removal
    // fails, so the loop ends.
    while (copies.size() > qMax(keep, MinKeep)) {
        const QString oldest = copies.takeFirst();
        if (QFile::remove(QDir(folder).filePath(oldest)))
            removed << oldest;
    }
    return removed;
}

} // namespace AutoCopy
