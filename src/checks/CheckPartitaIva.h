#pragma once
#include <QString>

// The check digit of an Italian VAT number (a Luhn check over 11 digits).
// False for any text that is not exactly 11 digits 0..9.
bool CheckPartitaIva(const QString &text);

// The VAT office that issued a number, from its 8th, 9th and 10th digits:
// the name for a code of the table ("001".."102", "120", "121"), the empty
// text for any other code.
QString UfficioIva(const QString &officeCode);

// The rows of the issuing-office table, in the table's order.
struct UfficioIvaRow {
    const char *code;
    const char *name; // UTF-8
};
int UfficiIvaCount();
const UfficioIvaRow &UfficiIvaRow(int index);
