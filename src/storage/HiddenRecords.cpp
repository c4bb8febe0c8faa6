/*
 * Goes through an archive to collect the records marked hidden, and marks a chosen one visible
 * again. Each function opens its own TArchivio, so nothing is shared between calls; the number
 * that List reports is what Restore takes.
 */
#include "storage/HiddenRecords.h"

#include "storage/TArchivio.h"

#include <QFileInfo>

namespace HiddenRecords {

QList<Hidden> List(const QString &path)
{
    QList<Hidden> hidden;
    TArchivio archivio;
    archivio.Apri(path, TArchivio::Modo::Lettura);
    TScheda scheda;
    int numero = 0;
    while (archivio.Leggi(scheda, numero))
        if (scheda.IsHidden())
            hidden.append({numero, scheda.Get(TScheda::Condomino), scheda.Get(TScheda::CodFisc)});
    archivio.Chiudi();
    return hidden;
}

QString Restore(const QString &path, int n)
{
    // Opening for writing would create a missing archive.
    if (!QFileInfo::exists(path))
        throw ArchiveError(QStringLiteral("L'archivio %1 non esiste.").arg(path));
    TArchivio archivio;
    archivio.Apri(path);
    archivio.Modifica(n, [n](TScheda &scheda) {
        // Checked inside the callback, on the record Modifica hands over, so a throw leaves before
        // the marker is set.
        if (!scheda.IsHidden())
            throw ArchiveError(QStringLiteral("La scheda numero %1 non è eliminata: non c'è nulla da ripristinare.").arg(n));
        scheda.Set(TScheda::Visibile, QStringLiteral("OK"));
    });
    const QString avviso = archivio.AvvisoStorico();
    archivio.Chiudi();
    return avviso;
}

} // namespace HiddenRecords
