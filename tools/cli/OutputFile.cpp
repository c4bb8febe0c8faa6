/*
 * Guards and carries out the single write of a command's result: the stampa commands call
 * OutputAllowed before they read any record or render, and WriteOutput once the whole document is
 * in memory.
 */
#include "OutputFile.h"

#include "CliCommand.h"
#include "storage/SafeFile.h"

namespace Cli {

bool OutputAllowed(const QString &archive, const QString &output)
{
    if (SafeFile::SameFile(archive, output)) {
        // Fail's return value is dropped here because the caller needs only false; WriteOutput
        // passes it on as the exit code.
        Fail(QStringLiteral("Il file di uscita %1 è l'archivio stesso: l'archivio non viene sovrascritto.").arg(output));
        return false;
    }
    if (SafeFile::NameTooLong(output)) {
        Fail(QStringLiteral("Il nome del file di uscita %1 è troppo lungo per il file system: il file non viene "
                            "scritto.").arg(output));
        return false;
    }
    const SafeFile::Kind kind = SafeFile::KindOf(output);
    // Any other kind is accepted, an existing regular file included, since WriteOutput replaces
    // it.
    if (kind == SafeFile::Kind::Directory || kind == SafeFile::Kind::Other) {
        Fail(QStringLiteral("Il file di uscita %1 esiste e non è un file normale (una cartella, una pipe o un "
                            "dispositivo): non viene sostituito.").arg(output));
        return false;
    }
    return true;
}

int WriteOutput(const QString &output, const QByteArray &bytes)
{
    QString error;
    if (!SafeFile::Write(output, bytes, &error))
        return Fail(error);
    return Success;
}

} // namespace Cli
