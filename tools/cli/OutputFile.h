#pragma once
#include <QByteArray>
#include <QString>

// The output file of the commands that write one (export, stampa).
namespace Cli {

// An output that is the archive itself (under any name, hard or symbolic
// link) or that exists and is not a regular file (a folder, a FIFO, a device)
// is refused: prints why on stderr and returns false. Nothing is touched.
bool OutputAllowed(const QString &archive, const QString &output);

// Replaces the output with bytes through SafeFile: on any failure (a full
// disk included) prints why, leaves the previous file as it was and returns
// Failure; Success otherwise.
int WriteOutput(const QString &output, const QByteArray &bytes);

} // namespace Cli
