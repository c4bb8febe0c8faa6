// The manifest of a copy and the rule for the names a copy may hold.
#include "backup/Backup.h"

#include "backup/BackupFiles.h"
#include "base/FileNames.h"

#include <QRegularExpression>

namespace Backup {

QString ManifestName() { return QStringLiteral("MANIFEST.txt"); }

// ---------------------------------------------------------------------------

QByteArray ManifestText(const Manifest &manifest)
{
    // ParseManifest reads exactly this layout: title, header lines, an empty line, then one line
    // per file with hash, size and path parted by two spaces. A change here needs the same change
    // there.
    QByteArray text;
    text += Files::ManifestTitle;
    text += '\n';
    text += "Versione: " + manifest.version.toUtf8() + '\n';
    text += "Data: " + manifest.date.toUtf8() + '\n';
    text += "Postazione: " + manifest.workstation.toUtf8() + '\n';
    if (!manifest.condominio.isEmpty())
        text += "Condominio: " + manifest.condominio.toUtf8() + '\n';
    text += '\n';
    for (const ManifestEntry &e : manifest.entries)
        text += e.sha256 + "  " + QByteArray::number(e.size) + "  " + e.path.toUtf8() + '\n';
    return text;
}

bool ParseManifest(const QByteArray &text, Manifest &manifest, QString &error)
{
    // Old contents are dropped first; after a failure the manifest may hold the lines read up to
    // then.
    manifest = Manifest();
    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.first() != Files::ManifestTitle) {
        error = QStringLiteral("il file MANIFEST.txt non è l'elenco di una copia di Vellora");
        return false;
    }
    // At most 18 digits keep the size below the limit of a 64-bit integer, so toLongLong cannot
    // overflow. The path comes last and takes the rest of the line, spaces included.
    static const QRegularExpression entry(QStringLiteral("^([0-9a-f]{64})  ([0-9]{1,18})  (.+)$"));
    bool header = true;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]);
        if (header) {
            if (line.isEmpty()) {
                header = false;
                continue;
            }
            // The first colon followed by a space splits, so "Data: a: b" gives the value "a: b".
            // Without one the whole line is the key with an empty value; unknown keys are passed
            // over.
            const qsizetype colon = line.indexOf(QStringLiteral(": "));
            const QString key = line.left(colon), value = colon < 0 ? QString() : line.mid(colon + 2);
            if (key == QLatin1String("Versione"))
                manifest.version = value;
            else if (key == QLatin1String("Data"))
                manifest.date = value;
            else if (key == QLatin1String("Postazione"))
                manifest.workstation = value;
            else if (key == QLatin1String("Condominio"))
                manifest.condominio = value;
            continue;
        }
        // The final newline leaves one empty piece after the split; an empty line anywhere else
        // among the entries is refused.
        if (line.isEmpty() && i == lines.size() - 1)
            break;
        const QRegularExpressionMatch m = entry.match(line);
        if (!m.hasMatch()) {
            error = QStringLiteral("la riga %1 del file MANIFEST.txt non si legge").arg(i + 1);
            return false;
        }
        manifest.entries.append({m.captured(1).toLatin1(), m.captured(2).toLongLong(), m.captured(3)});
    }
    if (header) {
        error = QStringLiteral("il file MANIFEST.txt è incompleto");
        return false;
    }
    return true;
}

bool IsSafeEntryName(const QString &name, QString *why)
{
    auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (name.isEmpty())
        return refuse(QStringLiteral("nome vuoto"));
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'))
        || (name.size() >= 2 && name[1] == QLatin1Char(':')))
        return refuse(QStringLiteral("percorso assoluto"));
    // Windows takes a backslash as a separator, so "a\..\b" would pass the split on "/" below as
    // one single part.
    if (name.contains(QLatin1Char('\\')))
        return refuse(QStringLiteral("barra rovesciata nel nome"));
    // Empty parts are kept by the split, so "a//b" and "a/" are both refused; Verify therefore
    // cuts the slash off a folder entry before asking.
    for (const QString &part : name.split(QLatin1Char('/'))) {
        if (part == QLatin1String(".."))
            return refuse(QStringLiteral("porta fuori dalla cartella (..)"));
        if (part.isEmpty() || part == QLatin1String("."))
            return refuse(QStringLiteral("parte vuota nel percorso"));
        for (const QChar c : part)
            if (FileNames::IsForbiddenCharacter(c))
                return refuse(QStringLiteral("carattere non ammesso nel nome"));
        if (FileNames::IsDeviceName(part))
            return refuse(QStringLiteral("nome di dispositivo di Windows"));
        // Windows drops these endings, so "a.txt." would land on "a.txt".
        if (part.endsWith(QLatin1Char(' ')) || part.endsWith(QLatin1Char('.')))
            return refuse(QStringLiteral("nome che termina con uno spazio o un punto"));
    }
    return true;
}

} // namespace Backup
