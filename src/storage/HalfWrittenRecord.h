#pragma once
#include "storage/TArchivio.h"

// A record rewrite that failed part-way, and whose old bytes could not be
// put back either: the record may hold its new beginning and its old end.
// Thrown by TArchivio::Modifica (and so Scrivi); the message says so, and a
// window that words its own message can add a word on the record.
class HalfWrittenRecord : public ArchiveError
{
public:
    HalfWrittenRecord(const QString &message, int numero) : ArchiveError(message), m_numero(numero) {}
    int numero() const { return m_numero; }

private:
    int m_numero;
};
