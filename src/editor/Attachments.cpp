#include "editor/Attachments.h"

#include "base/ProgramFolder.h"
#include "storage/Cp1252.h"
#include "storage/SafeFile.h"
#include "storage/TextRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Attachments {

QString Folder() { return ProgramFolder() + QStringLiteral("Documenti_Allegati/"); }

QString SafeName(const QString &name)
{
    QString last = TextRules::Trim(name);
    const qsizetype cut = qMax(last.lastIndexOf(QLatin1Char('/')), last.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        last = TextRules::Trim(last.mid(cut + 1));
    // A drive prefix such as "C:file.pdf" names another folder on Windows.
    if (last.size() >= 2 && last.at(1) == QLatin1Char(':'))
        last = last.mid(2);
    if (last == QLatin1String(".") || last == QLatin1String(".."))
        return QString();
    return last;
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
    const QString safe = SafeName(name);
    QString out;
    out.reserve(safe.size());
    for (qsizetype i = 0; i < safe.size(); ++i) {
        // A pair of surrogates is one character, and becomes one "_".
        const bool pair = safe.at(i).isHighSurrogate() && i + 1 < safe.size() && safe.at(i + 1).isLowSurrogate();
        const QString ch = safe.mid(i, pair ? 2 : 1);
        if (pair)
            ++i;
        const bool storable = ch == QLatin1String("?") || Cp1252::Encode(ch) != "?";
        out += storable ? ch : QStringLiteral("_");
    }
    if (out.size() > NameCapacity) {
        QString base, extension;
        SplitExtension(out, base, extension);
        // The field's text is trimmed when stored: no blank may end the cut.
        out = TextRules::Trim(Fit(base, extension, NameCapacity));
    }
    return out;
}

QString FreeName(const QString &name)
{
    if (name.isEmpty() || !QFileInfo::exists(Folder() + name))
        return name;
    QString base, extension;
    SplitExtension(name, base, extension);
    for (int n = 2;; ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        const QString candidate = Fit(base, suffix + extension, NameCapacity);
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
