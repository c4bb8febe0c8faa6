// crypt encode / crypt decode: the password scrambler.
#include "CliCommand.h"

#include "access/Crypt.h"

namespace {

// Turns a text into its encoded form or back: the first argument picks the direction, the second
// is the value, and the result goes to stdout with a line end. Another first word or argument
// count ends in the usage error.
const Cli::Command kCrypt{
    QStringLiteral("crypt"), QStringLiteral("encode TESTO | decode ESADECIMALE"),
    QStringLiteral("Codifica un testo come nell'archivio delle password, o decodifica un valore codificato."),
    [](const QStringList &args) {
        if (args.size() != 2)
            return Cli::UsageError(kCrypt);
        if (args[0] == QLatin1String("encode")) {
            Cli::Out(CryptEncode(args[1]) + QLatin1Char('\n'));
            return int(Cli::Success);
        }
        if (args[0] == QLatin1String("decode")) {
            // CryptError is thrown before Cli::Out gets its text, so a failed decode prints
            // nothing on stdout.
            try {
                Cli::Out(CryptDecode(args[1]) + QLatin1Char('\n'));
            } catch (const CryptError &e) {
                return Cli::Fail(QStringLiteral("Valore non decodificabile: %1").arg(e.message()));
            }
            return int(Cli::Success);
        }
        return Cli::UsageError(kCrypt);
    }};

const bool registered = Cli::Register(kCrypt);

} // namespace
