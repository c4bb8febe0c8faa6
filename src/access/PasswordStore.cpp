#include "access/PasswordStore.h"

#include "app/ProgramFolder.h"
#include "storage/TextRules.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// Only the narrow-character variant is used: the file is read and written as
// UTF-8 bytes, and names are compared with SimpleIni's ASCII-only case folding.
// The Debian header keeps its template bodies behind SI_IMPLEMENTATION; this
// is the only file that uses it, so the bodies are compiled here.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <string>

namespace PasswordStore {

namespace {
const char kSection[] = "Accesso";
const char kKey[] = "Valore";

// Loads the file into ini; false when there is no file (nothing is created).
bool load(const QString &path, CSimpleIniA &ini)
{
    QFile file(path);
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly))
        throw StoreError(QStringLiteral("Impossibile leggere %1: %2").arg(path, file.errorString()));
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw StoreError(QStringLiteral("Impossibile leggere %1: %2").arg(path, file.errorString()));
    if (ini.LoadData(data.constData(), size_t(data.size())) < 0)
        throw StoreError(QStringLiteral("Impossibile interpretare %1.").arg(path));
    return true;
}
} // namespace

QString Path() { return ProgramFolder() + QStringLiteral("unins000.dll"); }

QString Read() { return Read(Path()); }

QString Read(const QString &path)
{
    CSimpleIniA ini(/*isUtf8=*/true);
    if (!load(path, ini))
        return QString();
    return QString::fromUtf8(ini.GetValue(kSection, kKey, ""));
}

void Write(const QString &value) { Write(Path(), value); }

void Write(const QString &path, const QString &value)
{
    CSimpleIniA ini(/*isUtf8=*/true);
    load(path, ini);
    // SetValue replaces the value of an existing key whatever the case of
    // its name, and adds section and key when they are missing.
    if (ini.SetValue(kSection, kKey, value.toUtf8().constData()) < 0)
        throw StoreError(QStringLiteral("Impossibile impostare il valore in %1.").arg(path));
    std::string text;
    if (ini.Save(text) < 0)
        throw StoreError(QStringLiteral("Impossibile preparare il contenuto di %1.").arg(path));

    QSaveFile file(path);
    // A shared or removable program folder may not allow the temporary file
    // beside the store; then the store is written in place.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        throw StoreError(QStringLiteral("Impossibile scrivere %1: %2").arg(path, file.errorString()));
    if (file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit())
        throw StoreError(QStringLiteral("Impossibile scrivere %1: %2").arg(path, file.errorString()));
}

QString StoredForm(const QString &typed) { return TextRules::Trim(TextRules::UpperAZ(typed)); }

} // namespace PasswordStore
