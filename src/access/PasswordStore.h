#pragma once
#include <QString>

#include <stdexcept>

// The password store: the settings file "unins000.dll" in the program folder,
// section [Accesso], key Valore, holding the scrambled password (CryptEncode).
// Section and key names match in any letter case. Of a repeated section or key
// the first one counts, for reading and for writing, as on Windows. Writing
// changes the value on the key's line and nothing else: every other byte of
// the file (comments, other sections, lines without "=", a byte-order mark,
// line endings, blanks around "=") stays as it was. Nothing is cached: every
// call reads or writes the file.
//
// The store must be a regular file of at most MaxSize bytes: a FIFO would
// hang the reader, a device such as /dev/zero would never end.
namespace PasswordStore {

// A store file that exists but cannot be read, or cannot be written.
class StoreError : public std::runtime_error
{
public:
    explicit StoreError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The largest store accepted; a real one holds a few dozen bytes.
constexpr qint64 MaxSize = 64 * 1024;

// ProgramFolder() + "unins000.dll".
QString Path();

// The stored value; a missing file, section or key gives the empty text.
// Never creates the file. Throws StoreError when the file exists but cannot
// be read, is not a regular file or is larger than MaxSize.
QString Read();
QString Read(const QString &path);

// Sets the value, creating the file, section or key when missing and keeping
// everything else. The old file is replaced only once the new one is
// complete on the medium. Throws StoreError when the file cannot be read or
// written (a full disk included); the store is then unchanged.
void Write(const QString &value);
void Write(const QString &path, const QString &value);

// The form in which a password is stored and compared: letters a..z turned
// into capitals, then the characters of code 32 or below removed at both ends.
QString StoredForm(const QString &typed);

} // namespace PasswordStore
