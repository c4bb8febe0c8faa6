#pragma once
#include "output/XlsxFile.h"

#include <QDate>
#include <QStringList>

// The "Variazioni" worksheet the registry's .xlsx workbook can carry: every
// change the archive's journal holds in a period, oldest first, one row a
// field: Data e ora, Postazione, Utente, Operazione, N., Campo, Prima, Dopo.
namespace History {

// False, with the reason in 'error', when the journal cannot be read;
// notices of unreadable lines go to 'notices'.
bool VariationsSheet(const QString &archivePath, const QDate &from, const QDate &to, XlsxFile::Sheet &sheet,
                     QStringList &notices, QString &error);

} // namespace History
