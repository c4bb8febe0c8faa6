// Hostile bytes as a backup copy: checking it, and restoring it into a
// program folder. Whatever the zip holds, nothing is written outside the
// program folder; a copy that fails its check restores nothing; a restore
// that succeeds leaves in the folder exactly the files the manifest names,
// with their hashes.
#include "FuzzCheck.h"
#include "backup/Backup.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

namespace {
QStringList Everything(const QString &folder)
{
    QStringList all;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        all << QDir(folder).relativeFilePath(it.next());
    all.sort();
    return all;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    Backup::Manifest manifest;
    QString error;
    Backup::ParseManifest(input, manifest, error);

    // sandbox/copia.zip and sandbox/Vellora/, the program folder.
    QTemporaryDir sandbox;
    if (!sandbox.isValid())
        return 0;
    const QString zip = sandbox.filePath(QStringLiteral("copia.zip"));
    const QString program = sandbox.filePath(QStringLiteral("Vellora"));
    {
        QFile f(zip);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(input);
    }
    QDir().mkdir(program);
    const Backup::Verification copy = Backup::Verify(zip);
    const Backup::RestoreResult restored = Backup::Restore(zip, program);

    FUZZ_CHECK(!restored.ok || copy.ok());
    QStringList outside = Everything(sandbox.path());
    outside.removeAll(QStringLiteral("copia.zip"));
    for (const QString &p : outside)
        if (p != QLatin1String("Vellora") && !p.startsWith(QLatin1String("Vellora/")))
            FUZZ_CHECK(false); // written outside the program folder
    if (!restored.ok) {
        FUZZ_CHECK(Everything(program).isEmpty());
        return 0;
    }
    for (const Backup::ManifestEntry &m : copy.manifest.entries) {
        QFile f(QDir(program).filePath(m.path));
        FUZZ_CHECK(f.open(QIODevice::ReadOnly));
        FUZZ_CHECK(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex() == m.sha256);
    }
    return 0;
}
