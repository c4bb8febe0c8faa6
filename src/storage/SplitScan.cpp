#include "storage/SplitScan.h"

#include "base/ArchiveScan.h"
#include "storage/TArchivio.h"

#include <exception>
#include <system_error>
#include <thread>

namespace SplitScan {

namespace {

// Reads records from..to (to < 0: to the end of the file) of an archive
// already open, visiting each as the given part. Returns the error that
// stopped it, or an empty string.
QString ReadPart(TArchivio &archivio, int part, int from, qint64 to,
                 const std::function<void(int, const char *, int)> &visit)
{
    try {
        archivio.Posiziona(from);
        int numero = 0;
        while (to < 0 || numero < to) {
            const char *record = archivio.LeggiBytes(numero);
            if (!record)
                break;
            visit(part, record, numero);
            ArchiveScan::AfterRecord(numero);
        }
        archivio.Chiudi();
        return {};
    } catch (const ArchiveError &e) {
        return e.message();
    }
}

} // namespace

Outcome Scan(const QString &path, const std::function<void(int part, const char *record, int numero)> &visit)
{
    Outcome outcome;
    TArchivio first;
    qint64 count = 0;
    try {
        first.Apri(path, TArchivio::Modo::Lettura);
        count = first.Conteggio();
    } catch (const ArchiveError &e) {
        outcome.complete = false;
        outcome.keepSecond = false;
        outcome.error = e.message();
        return outcome;
    }

    const int middle = int(count / 2);
    std::thread second;
    QString secondError;
    std::exception_ptr secondException;
    if (count >= MinRecordsToSplit) {
        try {
            second = std::thread([&] {
                try {
                    TArchivio archivio;
                    archivio.Apri(path, TArchivio::Modo::Lettura);
                    secondError = ReadPart(archivio, 1, middle + 1, -1, visit);
                } catch (const ArchiveError &e) {
                    secondError = e.message();
                } catch (...) {
                    secondException = std::current_exception();
                }
            });
        } catch (const std::system_error &) {
            // No second thread: the calling thread reads the whole file.
        }
    }

    QString firstError;
    try {
        firstError = ReadPart(first, 0, 1, second.joinable() ? middle : -1, visit);
    } catch (...) {
        // What visit threw goes to the caller, once the second part has
        // stopped using visit and the caller's data.
        if (second.joinable())
            second.join();
        throw;
    }
    if (second.joinable())
        second.join();
    if (secondException)
        std::rethrow_exception(secondException);

    if (!firstError.isEmpty()) {
        outcome.complete = false;
        outcome.keepSecond = false;
        outcome.error = firstError;
    } else if (!secondError.isEmpty()) {
        outcome.complete = false;
        outcome.error = secondError;
    }
    return outcome;
}

} // namespace SplitScan
