#pragma once
#include "output/ReportLayout.h"

#include <QDate>
#include <QStringList>

// The list report "Riepilogo dati": A4 landscape, a title bar at the top of
// the first page, the list lines in a monospaced block that runs on over as
// many pages as it needs, and a footer printed once after the last line.
namespace ListReport {

// Heights in the report engine's unit, 1/96 inch: each line of the block
// takes 12.822 units, and the block's band is 10 units taller than its lines.
constexpr qreal LineHeightUnits = 12.822;
constexpr qreal BandExtraUnits = 10.0;
constexpr qreal UnitsToMm(qreal units) { return units * 25.4 / 96.0; }

// The title of the search window's list.
QString SearchTitle(); // "Riepilogo schede condomini"

// "Stampa eseguita in data dd/mm/yyyy".
QString Footer(const QDate &date);

// The pages for the title and lines, in the given order, unchanged.
ReportDocument Build(const QString &title, const QStringList &lines, const QString &footer);

} // namespace ListReport
