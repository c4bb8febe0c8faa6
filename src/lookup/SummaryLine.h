#pragma once
#include "storage/TScheda.h"

#include <QString>

// The one-line text by which a record is shown in the record list and in the
// search results: owner 30, "  C.F. ", tax code 16, "  Cel. ", mobile 15,
// "  Città: ", town 25, "  Millesimi: ", quota 10, "  Rata: € ", then the
// instalment as long as it is. Every padded column counts characters of the
// decoded text, so "à" and "€" take one place each; the instalment always
// starts at character 143.
QString SummaryLine(const TScheda &scheda);
// The same on a record's TScheda::Size bytes (a reader's buffer).
QString SummaryLine(const char *record);

// Characters before the instalment value: the fixed part of every line.
constexpr int SummaryLineFixedWidth = 142;
