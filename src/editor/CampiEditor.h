#pragma once
#include "storage/RecordFields.h"
#include "storage/TScheda.h"

#include <QRect>
#include <QString>

// The record editor's 45 boxes, one per record field 1..45, described once:
// the window builds its layout from this table, takes each box's input limit
// from the field's capacity and steps the Enter key by it. Keeping all of it
// here (no widgets) lets the rules be checked without a window.
namespace CampiEditor {

// What the editor does with the text the user types into a box.
using TypingRule = RecordFields::TypingRule;

struct Campo {
    TScheda::Field field; // record field (index 0..44)
    const char *box;      // object name of the edit box, e.g. "txtCondomino"
    int x, y, width;      // position on the window's container panel
};

constexpr int Count = TScheda::EditableCount; // 45

// The box of record field i (0..44), in record order.
const Campo &At(int field);

// The label above box i (RecordFields::Label).
QString Caption(int field);

// The typing rule of box i (RecordFields::Rule).
TypingRule Rule(int field);

// What the user knows a record field by, given its name as the archive's
// tools write it ("Citta" -> "Città", "File02" -> "Allegato 2"): the
// editor's caption without its colon; a name it does not know, as it is.
QString CaptionOfName(const QString &name);

// Input limit of box i: the capacity of its field.
int Limit(int field);

// The field whose box the Enter key moves to: the next one in record order,
// and from the last back to the first.
int Next(int field);

// What the VAT-number box does with one key press (virtual key as Qt::Key,
// plus the character it types, if any): digits, the editing keys and the
// focus keys (Enter, Tab, Shift+Tab) pass, every other key is discarded.
enum class KeyVerdict { MoveNext, Pass, Discard };
KeyVerdict VatKey(int key, const QString &typed);

// Whether t is non-empty and made of the digits 0..9 only (a tax-code box
// holding such a text is checked as a VAT number).
bool SoloCifre(const QString &t);

// The six white section panels, opened each by a decorative icon.
struct Sezione {
    const char *name; // bkgSezione01 … bkgSezione06
    QRect rect;
};
constexpr int SezioniCount = 6;
const Sezione &SezioneAt(int i);

} // namespace CampiEditor
