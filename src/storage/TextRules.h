#pragma once
#include <QString>

// Text rules shared by every part of the program. They deliberately touch only
// ASCII: Qt's trimmed()/toUpper()/CaseInsensitive would also change accented
// letters and Unicode spaces, and the stored passwords, the list order and the
// searches depend on those staying exactly as typed.
namespace TextRules {

// Removes leading and trailing characters whose code is 32 or below.
QString Trim(const QString &text);

// Turns a..z into A..Z; every other character keeps its code.
QString UpperAZ(const QString &text);

// Order of every sorted list of names and summary lines: UTF-16 code units
// compared one by one after folding a..z to A..Z; a prefix sorts first.
// Returns <0, 0 or >0.
int CompareListOrder(const QString &a, const QString &b);

// Whether needle occurs in haystack, folding only a..z.
bool ContainsFolded(const QString &haystack, const QString &needle);

// Index of needle in haystack from 'from', folding only a..z; -1 if absent.
int IndexOfFolded(const QString &haystack, const QString &needle, int from = 0);

} // namespace TextRules
