#pragma once
#include <QString>

// Writes archives of invented but plausible owner records for the
// benchmarks: Italian names, towns, streets, tax codes, cadastral data and
// notes of varied length, some accented letters and "€", about one record in
// thirty hidden. The same seed gives the same file.
struct GeneratedArchive {
    QString path;
    int records = 0;
    int visible = 0;         // records whose marker is not "NO"
    int searchMatches = 0;   // visible records matching SearchTown and SearchTitle
    QString lastLine;        // summary line of the last record (which is visible)
};

namespace ArchiveGenerator {

// The two filters of the multi-field search benchmark: residence town and
// title of possession.
inline const QString SearchTown = QStringLiteral("Milano");
inline const QString SearchTitle = QStringLiteral("propriet");

GeneratedArchive Write(const QString &path, int records, unsigned seed = 20240601u);

} // namespace ArchiveGenerator
