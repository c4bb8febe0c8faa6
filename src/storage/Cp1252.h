#pragma once
#include <QByteArray>
#include <QString>

// The Windows-1252 code page, the single-byte encoding of every field of the
// archive. Latin-1 is not enough: 0x80..0x9F hold the euro sign and 26 other
// characters that Italian users type.
namespace Cp1252 {

// One byte per character the code page holds. A character it lacks becomes
// its nearest text in the code page: the letter without its marks (ș→s,
// ő→o, ǘ→ü), the plain letter for the few that have no decomposition (ł→l,
// đ→d, ı→i), the plain hyphen, apostrophe or double quote for the other
// dashes and quotes, the compatibility form of ligatures and wide letters
// (ﬁ→fi); '?' only where there is none (a Chinese character, a Cyrillic
// letter). A character outside the Basic Multilingual Plane counts as one.
QByteArray Encode(const QString &text);

// One byte per character, '?' for every character the code page lacks,
// with no near letter: the spreadsheet export, whose format says so.
QByteArray EncodeExact(const QString &text);

// Whether every character of text has its own byte, so that Encode stores
// it unchanged.
bool Holds(const QString &text);

// Every byte maps to one character.
QString Decode(const char *bytes, int length);
// Decodes onto the end of out, without a string in between.
void DecodeAppend(QString &out, const char *bytes, int length);

} // namespace Cp1252
