#pragma once
#include "backup/Backup.h"

#include <QDate>
#include <QString>

// The automatic copy: when the program ends, at most once a day, a backup
// copy into a chosen folder, of which the newest N are kept. Off until the
// user turns it on. The setting lives in the program folder
// (CopiaAutomatica.ini), so it travels with the folder and holds for every
// workstation that uses it.
namespace AutoCopy {

struct Settings {
    bool enabled = false;
    QString folder;
    int keep = 7;
};

constexpr int MinKeep = 1;
constexpr int MaxKeep = 365;

QString SettingsPath(const QString &programFolder);
Settings Load(const QString &programFolder);
// False, with the reason, when the setting could not be written.
bool Save(const QString &programFolder, const Settings &settings, QString *error = nullptr);

// Whether a copy is due on 'today': turned on, a folder given, and no copy
// of that day in it yet.
bool Due(const Settings &settings, const QDate &today);

// Removes the oldest copies of the folder (files named as the copies are,
// Vellora-copia-AAAA-MM-GG-hhmm.zip) beyond the newest 'keep'. Returns the
// names removed.
QStringList Prune(const QString &folder, int keep);

} // namespace AutoCopy
