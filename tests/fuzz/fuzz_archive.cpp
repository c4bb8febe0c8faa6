// Hostile bytes as an archive file, through every reader: the record list's
// summary lines, the search, both export tables and the record loader.
#include "FuzzCheck.h"
#include "lookup/ListLine.h"
#include "lookup/RecordLoader.h"
#include "lookup/SearchFilter.h"
#include "output/ExportTables.h"
#include "storage/TArchivio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdint>

namespace {
// The path is built once per process and reused, so each input overwrites the last; the process id
// keeps parallel fuzzing processes off each other's file.
QString ArchivePath()
{
    static const QString path =
        QDir::temp().filePath(QStringLiteral("vellora-fuzz-%1.vlr").arg(QCoreApplication::applicationPid()));
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = ArchivePath();
    {
        // The inner scope closes the file, flushing its buffer, before a reader opens it by path.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    // Whole records only, as the division drops a trailing fragment: one byte short of two records
    // counts as one.
    const qint64 records = qint64(size) / TScheda::Size;

    QList<ListLine> lines;
    QString error;
    FUZZ_CHECK(ReadListLines(path, lines, &error));
    // Fewer lines than records is accepted; record numbers start at 1.
    FUZZ_CHECK(lines.size() <= records);
    for (const ListLine &line : lines)
        FUZZ_CHECK(line.record >= 1 && line.record <= records);

    SearchFilter::Texts filters{};
    filters[0] = QStringLiteral("a");
    const QList<ListLine> found = SearchFilter::Search(path, filters, SearchFilter::Threshold(filters));
    FUZZ_CHECK(found.size() <= lines.size());
    // With no filter text and a threshold of 0, the search must return every listed line.
    const QList<ListLine> all = SearchFilter::Search(path, SearchFilter::Texts{}, 0);
    FUZZ_CHECK(all.size() == lines.size());

    for (const ExportTables::Table *table : {&ExportTables::Registro(), &ExportTables::Anagrafica()}) {
        QList<QStringList> rows;
        FUZZ_CHECK(ExportTables::Fill(*table, path, rows));
        FUZZ_CHECK(rows.size() == lines.size());
        for (const QStringList &row : rows)
            FUZZ_CHECK(row.size() == table->columns.size());
    }

    // The first line's own text and number must lead back to a record in the unchanged file.
    if (!lines.isEmpty()) {
        TScheda scheda;
        const int n = FindChosenRecord(path, lines.first().text, lines.first().record, scheda);
        FUZZ_CHECK(n >= 1 && n <= records);
    }
    return 0;
}
