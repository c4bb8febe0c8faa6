/*
 * Derives the printable size from the page layout at each call.
 */
#include "output/ReportLayout.h"

QSizeF ReportDocument::ContentSize() const
{
    return pageLayout.paintRect(QPageLayout::Millimeter).size();
}
