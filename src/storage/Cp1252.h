#pragma once
#include <QByteArray>
#include <QString>

// The Windows-1252 code page, the single-byte encoding of every field of the
// archive. Latin-1 is not enough: 0x80..0x9F hold the euro sign and 26 other
// characters that Italian users type.
namespace Cp1252 {

// One byte per character; a character the code page cannot hold becomes '?'
// (a character outside the Basic Multilingual Plane counts as one character).
QByteArray Encode(const QString &text);

// Every byte maps to one character.
QString Decode(const char *bytes, int length);
// Decodes onto the end of out, without a string in between.
void DecodeAppend(QString &out, const char *bytes, int length);

} // namespace Cp1252
