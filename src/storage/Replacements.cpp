/*
 * Detects a given text the code page cannot hold and words the difference for the user.
 */
#include "storage/Replacements.h"

#include "storage/Cp1252.h"
#include "storage/TextRules.h"

namespace Replacements {

bool Find(const QString &given, const TScheda &stored, int field, Replacement &out)
{
    const QString trimmed = TextRules::Trim(given);
    if (Cp1252::Holds(trimmed))
        return false;
    // The field must already be set in stored, since its current text is copied here.
    out = {field, trimmed, stored.Get(field)};
    return true;
}

QString Describe(const Replacement &r)
{
    return QStringLiteral("«%1» è stato salvato come «%2»").arg(r.given, r.stored);
}

} // namespace Replacements
