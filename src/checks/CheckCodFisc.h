#pragma once
#include <QString>

// The check character of an Italian tax code of a natural person. code must
// be 16 characters, already upper-cased. True when every character is 0..9 or
// A..Z and the 16th is the letter that the first fifteen give by the official
// odd- and even-position tables. Nothing else is examined, so the letters that
// replace digits for homonymous persons pass when the check letter matches.
bool CheckCodFisc(const QString &code);
