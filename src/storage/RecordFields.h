#pragma once
#include "storage/TScheda.h"

#include <QString>

// What the user knows each record field by, and the rule its text follows
// when typed: one table for the record editor, which builds its boxes from
// it, and for every other way a record is filled (the CSV import), so that a
// record is stored the same way whichever way it came in.
namespace RecordFields {

// What is done to the text typed into a field's box.
enum class TypingRule {
    None,
    Trim,          // leading and trailing codes 0..32 removed
    TrimUpper,     // trimmed, then a..z turned into A..Z
    DigitsKeyFilter // only digit keys and the editing keys reach the box
};

// The label shown above the box of editable field i (0..44), colon included.
QString Label(int field);

// The typing rule of editable field i (0..44).
TypingRule Rule(int field);

// The box's text after the user has typed in it, by its typing rule.
QString ApplyTypingRule(TypingRule rule, const QString &text);

// The name the user knows a field by: the label without its colon, the two
// province boxes told apart, the attachments and the visibility marker by
// their own names.
QString UserName(TScheda::Field field);

// The same, given the field's name as the archive's tools write it ("Citta"
// -> "Città"); a name that is no field's, as it is.
QString UserNameOf(const QString &name);

// Text that comes from outside the editor (an imported row) as the editor
// would have stored it: its typing rule, and for the codes (tax code, VAT
// number, IBAN) every blank removed, since their boxes cannot hold the
// grouping blanks people write and a grouped IBAN would otherwise be cut.
QString AsTyped(TScheda::Field field, const QString &text);

} // namespace RecordFields
