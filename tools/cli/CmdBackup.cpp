// backup, backup-verify and backup-restore: the verified copy of the program
// folder's data, its check, and the restore from it.
#include "CliCommand.h"

#include "archives/ArchiveNames.h"
#include "backup/Backup.h"
#include "backup/HandOver.h"
#include "base/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Takes "--name VALUE" out of args; false when the option is given without a
// value or twice.
bool TakeOption(QStringList &args, const QString &name, QString &value)
{
    bool found = false;
    // With "DEST --cartella C" and the name "--cartella", i = 1 matches, value becomes "C", both
    // items go and only "DEST" stays. An absent option leaves value untouched, so a default set by
    // the caller survives.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] != name)
            continue;
        // On this return args may already have lost a first occurrence; the callers give up with
        // the usage error and do not use it further.
        if (found || i + 1 >= args.size())
            return false;
        value = args[i + 1];
        args.remove(i, 2);
        found = true;
        // The items after the pair have moved down to i, so stepping back makes the loop look at i
        // again and catch a repeated option.
        --i;
    }
    return true;
}

const Cli::Command kBackup{
    QStringLiteral("backup"), QStringLiteral("DESTINAZIONE [--cartella CARTELLA] [--condominio NOME]"),
    QStringLiteral("Scrive in DESTINAZIONE una copia di sicurezza verificata (zip con MANIFEST.txt) dei dati "
                   "della cartella del programma; con --condominio la copia di un solo condominio per il "
                   "passaggio di consegne. Stampa il percorso del file scritto."),
    [](const QStringList &given) {
        QStringList args = given;
        Backup::CopyOptions options;
        options.programFolder = ProgramFolder();
        // The order matters: once both options are taken out, exactly one argument, the
        // destination, must be left. An unknown option beside the destination stays in the list
        // and fails the count.
        if (!TakeOption(args, QStringLiteral("--cartella"), options.programFolder)
            || !TakeOption(args, QStringLiteral("--condominio"), options.condominio) || args.size() != 1)
            return Cli::UsageError(kBackup);
        options.destination = args[0];

        // The hand-over copy carries the registry as a workbook and the list
        // of the records as a PDF, made by the export and print commands.
        QTemporaryDir temp;
        // temp is declared outside this block because its folder is deleted with it, and the files
        // made there are needed until MakeCopy has run.
        if (!options.condominio.isEmpty()) {
            QString name = options.condominio;
            // Either form is accepted: "Roma.VLR" and "Roma" both become "Roma", to which the
            // archive path adds its own ".vlr".
            if (name.endsWith(QLatin1String(".vlr"), Qt::CaseInsensitive))
                name.chop(4);
            options.condominio = name;
            const QString archive = QDir(options.programFolder).filePath(name + QStringLiteral(".vlr"));
            // The name is judged before the disk is asked about the path built from it.
            if (!ArchiveNames::IsSafeName(name) || !QFileInfo(archive).isFile())
                return Cli::Fail(QStringLiteral("Il condominio %1 non ha un archivio nella cartella %2.")
                                     .arg(name, QDir::toNativeSeparators(options.programFolder)));
            // Checked only here: a plain copy does not need the temporary folder, so failing to
            // create it does not stop one.
            if (!temp.isValid())
                return Cli::Fail(QStringLiteral("Impossibile creare una cartella temporanea: %1").arg(temp.errorString()));
            QString error;
            if (!HandOver::MakeFiles(options.programFolder, name, temp.path(), options.extraFiles, error))
                return Cli::Fail(QStringLiteral("Passaggio di consegne non riuscito: %1").arg(error));
        }

        const Backup::CopyResult result = Backup::MakeCopy(options);
        if (!result.ok)
            return Cli::Fail(result.error);
        // Skipped files are a notice on stderr and leave the status at 0; standard output carries
        // the path alone, ready for a script.
        for (const QString &s : result.skipped)
            Cli::Err(QStringLiteral("Non copiato (non è un file normale o il suo nome non è ammesso): %1\n").arg(s));
        Cli::Out(QDir::toNativeSeparators(result.zipPath) + QLatin1Char('\n'));
        return int(Cli::Success);
    }};

const Cli::Command kBackupVerify{
    QStringLiteral("backup-verify"), QStringLiteral("FILE.zip"),
    QStringLiteral("Controlla una copia di sicurezza: ogni file contro il suo MANIFEST.txt; nomina i file "
                   "mancanti, modificati o in più."),
    [](const QStringList &args) {
        if (args.size() != 1)
            return Cli::UsageError(kBackupVerify);
        const Backup::Verification v = Backup::Verify(args[0]);
        // A copy that cannot be read at all gives status 2, one that was read but has problems
        // gives status 1.
        if (!v.readable)
            return Cli::Fail(v.error);
        QString out;
        for (const Backup::Problem &p : v.problems) {
            Cli::AppendPrintable(out, Backup::ProblemText(p));
            out += QLatin1Char('\n');
        }
        out += QStringLiteral("File controllati: %1; problemi: %2\n").arg(v.entries.size()).arg(v.problems.size());
        Cli::Out(out);
        return int(v.ok() ? Cli::Success : Cli::Negative);
    }};

const Cli::Command kBackupRestore{
    QStringLiteral("backup-restore"), QStringLiteral("FILE.zip [--cartella CARTELLA] [--only NOME.vlr]"),
    QStringLiteral("Ripristina nella cartella del programma i dati di una copia verificata (tutti o un solo "
                   "archivio); i file sostituiti vanno in Ripristino-precedente-AAAA-MM-GG-hhmm."),
    [](const QStringList &given) {
        QStringList args = given;
        QString folder = ProgramFolder(), only;
        if (!TakeOption(args, QStringLiteral("--cartella"), folder) || !TakeOption(args, QStringLiteral("--only"), only)
            || args.size() != 1)
            return Cli::UsageError(kBackupRestore);
        const Backup::RestoreResult result =
            Backup::Restore(args[0], folder, only.isEmpty() ? QStringList() : QStringList{only});
        if (!result.ok) {
            // Names from the zip may hold any character: each line printable.
            QStringList lines;
            // Split first, because AppendPrintable would turn the line breaks of a longer message
            // into "?" and run it into one line.
            for (const QString &line : result.error.split(QLatin1Char('\n'))) {
                QString printable;
                Cli::AppendPrintable(printable, line);
                lines << printable;
            }
            return Cli::Fail(lines.join(QLatin1Char('\n')));
        }
        QString out;
        for (const QString &p : result.restored) {
            Cli::AppendPrintable(out, QStringLiteral("ripristinato: ") + p);
            out += QLatin1Char('\n');
        }
        if (!result.previousFolder.isEmpty())
            out += QStringLiteral("I file sostituiti sono in %1\n")
                       .arg(QDir::toNativeSeparators(QDir::cleanPath(result.previousFolder)));
        Cli::Out(out);
        return int(Cli::Success);
    }};

// Register always returns true, so && runs all three in order. The commands are defined above in
// this same file, so they are constructed before being copied into the list.
const bool registered =
    Cli::Register(kBackup) && Cli::Register(kBackupVerify) && Cli::Register(kBackupRestore);

} // namespace
