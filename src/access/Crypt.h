#pragma once
#include <QString>

#include <stdexcept>

// The password scrambler. A password is stored as two capital hexadecimal
// digits per character; each byte is XORed with the high byte of a running
// 16-bit key that is fed back with the scrambled byte, so equal characters
// scramble differently and every byte depends on all those before it.
//
// Domain: texts of at most 255 characters between U+0000 and U+00FF. Only the
// low 8 bits of each UTF-16 code unit are encoded, so a character above U+00FF
// comes back as the character of its low byte. Longer texts are still
// processed character by character, but stores holding them are not what the
// change-password window ever writes.

// A stored value that is not a sequence of hexadecimal pairs.
class CryptError : public std::runtime_error
{
public:
    explicit CryptError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The scrambled text of plain: 2 × plain.size() capital hexadecimal digits.
QString CryptEncode(const QString &plain);

// The text scrambled in hex. Pairs are read in either letter case; a last
// single digit of an odd-length text is ignored. Throws CryptError when a
// pair is not two hexadecimal digits.
QString CryptDecode(const QString &hex);

// Limits of the scrambler's domain, for the windows that must refuse a
// password that could never be matched once stored.
namespace CryptDomain {
constexpr int MaxLength = 255;
constexpr char16_t MaxCode = 0x00FF;
// A text is inside the domain when neither holds; only then does decoding
// its encoding give it back.
bool TooLong(const QString &text);             // more than MaxLength characters
bool HasCharacterOutside(const QString &text); // a code unit above MaxCode
} // namespace CryptDomain
