// Hostile bytes as the password store: reading it and decoding the value,
// and changing the password, which must keep every other byte.
#include "FuzzCheck.h"
#include "access/Crypt.h"
#include "access/PasswordStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <stdexcept>

namespace {
QString StorePath()
{
    static const QString path =
        QDir::temp().filePath(QStringLiteral("vellora-fuzz-%1.dll").arg(QCoreApplication::applicationPid()));
    return path;
}

QByteArray Content(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = StorePath();
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(input);
    }
    QString value;
    try {
        value = PasswordStore::Read(path);
    } catch (const PasswordStore::StoreError &) {
        return 0;
    }
    try {
        CryptDecode(value);
    } catch (const std::exception &) {
        // a value that is not hexadecimal is reported by the windows
    }

    // Changing the value and putting the old one back gives the file back,
    // unless the value was missing (then a section or key was added).
    const QString stored = CryptEncode(QStringLiteral("NUOVA"));
    try {
        PasswordStore::Write(path, stored);
    } catch (const PasswordStore::StoreError &) {
        return 0;
    }
    FUZZ_CHECK(PasswordStore::Read(path) == stored);
    // Only a value the program itself could have written (hexadecimal
    // digits, ASCII) comes back byte for byte: other bytes are not a stored
    // password and are replaced as text.
    bool hexOnly = !value.isEmpty();
    for (const QChar c : value) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool letter = (c >= QLatin1Char('A') && c <= QLatin1Char('F')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
        hexOnly = hexOnly && (digit || letter);
    }
    if (hexOnly) {
        PasswordStore::Write(path, value);
        FUZZ_CHECK(PasswordStore::Read(path) == value);
        FUZZ_CHECK(Content(path) == input);
    }
    return 0;
}
