#include "lookup/ui/ListPrint.h"

void PrintRecordList(QWidget *parent, const QStringList &lines, const QString &title)
{
    // Filled in by the list printing work (see the header).
    Q_UNUSED(parent);
    Q_UNUSED(lines);
    Q_UNUSED(title);
}
