#include "editor/Attachments.h"

#include "app/ProgramFolder.h"
#include "storage/TextRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

CopyResult Copy(const QString &source, const QString &destination)
{
    if (!QDir().mkpath(QFileInfo(destination).absolutePath()))
        return CopyResult::Failed;
    const QString from = QFileInfo(source).canonicalFilePath();
    const QString to = QFileInfo(destination).canonicalFilePath();
    if (!from.isEmpty() && from == to)
        return CopyResult::SameFile; // copying a file onto itself would empty it
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return CopyResult::Failed;
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return CopyResult::Failed;
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return CopyResult::Failed;
        }
    }
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return CopyResult::Failed;
    }
    return out.commit() ? CopyResult::Copied : CopyResult::Failed;
}

} // namespace Attachments
