#pragma once
#include <QString>

#include <stdexcept>

// The password store: the settings file "unins000.dll" in the program folder,
// section [Accesso], key Valore, holding the scrambled password (CryptEncode).
// Section and key names match in any letter case; other sections and keys are
// kept as they are. Nothing is cached: every call reads or writes the file.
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

// ProgramFolder() + "unins000.dll".
QString Path();

// The stored value; a missing file, section or key gives the empty text.
// Never creates the file. Throws StoreError when the file exists but cannot
// be read.
QString Read();
QString Read(const QString &path);

// Sets the value, creating the file, section or key when missing and keeping
// everything else. Throws StoreError when the file cannot be read or written.
void Write(const QString &value);
void Write(const QString &path, const QString &value);

// The form in which a password is stored and compared: letters a..z turned
// into capitals, then the characters of code 32 or below removed at both ends.
QString StoredForm(const QString &typed);

} // namespace PasswordStore
