#pragma once
#include "storage/TScheda.h"

#include <QList>
#include <QString>

// Texts stored with a near letter (or "?") in place of characters that
// Windows-1252, the archive's code page, lacks ("Ștefan Łukasz" is stored as
// "Stefan Lukasz"). Whoever stores a text the user gave tells the user which
// fields were changed and how.
namespace Replacements {

struct Replacement {
    int field;      // index in TScheda
    QString given;  // the text as given, trimmed
    QString stored; // the text the field holds now
};

// The replacement of a field, when the text given for it holds a character
// the code page lacks; false otherwise.
bool Find(const QString &given, const TScheda &stored, int field, Replacement &out);

// «given» è stato salvato come «stored»
QString Describe(const Replacement &r);

} // namespace Replacements
