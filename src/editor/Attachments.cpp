#include "editor/Attachments.h"

#include "base/FileNames.h"
#include "base/ProgramFolder.h"
#include "storage/Cp1252.h"
#include "storage/SafeFile.h"
#include "storage/TextRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Attachments {

QString Folder() { return ProgramFolder() + QStringLiteral("Documenti_Allegati/"); }

namespace {
// The part after the last slash or backslash and any drive prefix, trimmed.
QString LastComponent(const QString &name)
{
    QString last = TextRules::Trim(name);
    const qsizetype cut = qMax(last.lastIndexOf(QLatin1Char('/')), last.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        last = TextRules::Trim(last.mid(cut + 1));
    // A drive prefix such as "C:file.pdf" names another folder on Windows.
    if (last.size() >= 2 && last.at(1) == QLatin1Char(':'))
        last = TextRules::Trim(last.mid(2));
    return last;
}
} // namespace

QString SafeName(const QString &name)
{
    const QString last = LastComponent(name);
    if (last == QLatin1String(".") || last == QLatin1String(".."))
        return QString();
    // What Windows would read as something else than a file of the folder:
    // "a.pdf:x" is a hidden stream of a.pdf, "CON.pdf" the console, and
    // "a.pdf." the file a.pdf.
    if (last.contains(QLatin1Char(':')) || FileNames::IsDeviceName(last) || last.endsWith(QLatin1Char('.')))
        return QString();
    return last;
}

int NameRoom()
{
#ifdef _WIN32
    const int folder = int(QDir::toNativeSeparators(QDir(Folder()).absolutePath()).size()) + 1;
    // A folder already too deep still gets a name of a few characters: the
    // copy then fails with the system's message, and the user is told.
    return qBound(8, 259 - folder, NameCapacity);
#else
    return NameCapacity;
#endif
}

QString PathOf(const QString &name)
{
    const QString safe = SafeName(name);
    return safe.isEmpty() ? QString() : Folder() + safe;
}

namespace {

// Splits at the last dot: "nome.pdf" gives "nome" and ".pdf". A name
// starting with its only dot, or an "extension" that would leave no room
// for anything else, counts as all base.
void SplitExtension(const QString &name, QString &base, QString &extension)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || name.size() - dot >= NameCapacity / 2) {
        base = name;
        extension.clear();
        return;
    }
    base = name.left(dot);
    extension = name.mid(dot);
}

// base + extension within capacity, cutting the base.
QString Fit(const QString &base, const QString &extension, int capacity)
{
    return base.left(qMax<qsizetype>(0, capacity - extension.size())) + extension;
}

} // namespace

QString StorableName(const QString &name)
{
    QString safe = LastComponent(name);
    if (safe == QLatin1String(".") || safe == QLatin1String(".."))
        safe.clear();
    QString out;
    out.reserve(safe.size());
    for (qsizetype i = 0; i < safe.size(); ++i) {
        // A pair of surrogates is one character, and becomes one "_".
        const bool pair = safe.at(i).isHighSurrogate() && i + 1 < safe.size() && safe.at(i + 1).isLowSurrogate();
        const QString ch = safe.mid(i, pair ? 2 : 1);
        if (pair)
            ++i;
        // Characters Windows refuses in a file name go the same way, so that
        // the folder can be copied to a USB stick or a shared Windows folder.
        // The name is stored as it is on the disk: a character the code page
        // lacks goes, never becomes a near letter.
        const bool storable = ch.size() == 1 && !FileNames::IsForbiddenCharacter(ch.at(0)) && Cp1252::Holds(ch);
        out += storable ? ch : QStringLiteral("_");
    }
    // Windows drops trailing dots and blanks; a device name is no file there.
    while (!out.isEmpty() && (out.back() == QLatin1Char('.') || out.back() == QLatin1Char(' ')))
        out.chop(1);
    if (!out.isEmpty() && FileNames::IsDeviceName(out))
        out.prepend(QLatin1Char('_'));
    const int room = NameRoom();
    if (out.size() > room) {
        QString base, extension;
        SplitExtension(out, base, extension);
        // The field's text is trimmed when stored: no blank may end the cut.
        out = TextRules::Trim(Fit(base, extension, room));
    }
    return out;
}

bool IsProgram(const QString &name)
{
    static const QStringList kRunnable = {
        QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("bat"), QStringLiteral("cmd"),
        QStringLiteral("scr"), QStringLiteral("pif"), QStringLiteral("cpl"), QStringLiteral("msi"),
        QStringLiteral("msp"), QStringLiteral("js"), QStringLiteral("jse"), QStringLiteral("vbs"),
        QStringLiteral("vbe"), QStringLiteral("wsf"), QStringLiteral("wsh"), QStringLiteral("hta"),
        QStringLiteral("ps1"), QStringLiteral("psm1"), QStringLiteral("reg"), QStringLiteral("lnk"),
        QStringLiteral("url"), QStringLiteral("scf"), QStringLiteral("inf"), QStringLiteral("jar"),
        QStringLiteral("appref-ms"), QStringLiteral("application"), QStringLiteral("msc"),
        QStringLiteral("desktop"), QStringLiteral("sh"), QStringLiteral("run"), QStringLiteral("appimage")};
    QString last = LastComponent(name);
    // Windows ignores trailing dots and blanks: "a.exe. " runs a.exe.
    while (!last.isEmpty() && (last.back() == QLatin1Char('.') || last.back() == QLatin1Char(' ')))
        last.chop(1);
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && kRunnable.contains(last.mid(dot + 1), Qt::CaseInsensitive);
}

QString FreeName(const QString &name)
{
    if (name.isEmpty() || !QFileInfo::exists(Folder() + name))
        return name;
    QString base, extension;
    SplitExtension(name, base, extension);
    for (int n = 2;; ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        const QString candidate = Fit(base, suffix + extension, NameRoom());
        if (!QFileInfo::exists(Folder() + candidate))
            return candidate;
    }
}

CopyResult Copy(const QString &source, const QString &destination, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return CopyResult::Failed;
    };
    if (!QDir().mkpath(QFileInfo(destination).absolutePath()))
        return fail(QStringLiteral("Impossibile creare la cartella %1.")
                        .arg(QDir::toNativeSeparators(QFileInfo(destination).absolutePath())));
    const QString from = QFileInfo(source).canonicalFilePath();
    const QString to = QFileInfo(destination).canonicalFilePath();
    if (!from.isEmpty() && from == to)
        return CopyResult::SameFile; // copying a file onto itself would empty it
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Impossibile leggere il file %1: %2")
                        .arg(QDir::toNativeSeparators(source), in.errorString()));
    // A failed copy (a full disk too) leaves a file of that name as it was.
    SafeFile::Writer out(destination);
    if (!out.open())
        return fail(out.errorString());
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (!out.write(chunk))
            return fail(out.errorString());
    }
    if (in.error() != QFileDevice::NoError) {
        out.cancel();
        return fail(QStringLiteral("Impossibile leggere il file %1: %2")
                        .arg(QDir::toNativeSeparators(source), in.errorString()));
    }
    return out.commit() ? CopyResult::Copied : fail(out.errorString());
}

} // namespace Attachments
