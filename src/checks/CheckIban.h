#pragma once
#include <QString>

// The MOD 97-10 test of an IBAN (ISO 13616): true when IbanMod97 of the text
// with every space removed is 1. Country, national check character and bank
// codes are not examined.
bool CheckIban(const QString &text);

// The remainder modulo 97 (0..96) of the number an IBAN stands for: letters
// a..z upper-cased, a leading "IBAN" dropped, the first four characters moved
// to the end, each letter A..Z replaced by 10..35. 0 when anything but digits
// and letters A..Z is found, or when no digit is left.
int IbanMod97(const QString &text);
