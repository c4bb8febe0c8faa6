#include "output/ui/TfrmExpAnagrafica.h"

#include "widgets/GradientWidget.h"

#include <QPainter>

TfrmExpAnagrafica *frmExpAnagrafica = nullptr;

const QColor TfrmExpAnagrafica::Background(0xFFEEEDED);

TfrmExpAnagrafica::TfrmExpAnagrafica(QWidget *parent)
    : ExportWindow(ExportTables::Anagrafica(), HelpTopic::EsportazioneAnagrafica,
                   QStringLiteral("Esportazione archivio in Microsoft Excel."), parent)
{
    setObjectName(QStringLiteral("frmExpAnagrafica"));
    setWindowTitle(QStringLiteral(" Esporta archivio proprietari e immobili in Microsoft Excel"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(1000, 640);
    MakeContentsNowOrWhenShown();
}

void TfrmExpAnagrafica::MakeOwnContents()
{
    LayOut({984, 624});
    shpInfo->setColors(QColor(0xFF6A5ACD), QColor(0xFF6A5ACD)); // slate blue
}

// The window's own light grey, painted under its parts. Only the window takes
// it: the grid, its headers and scroll bars keep the program's usual colours.
// (A style sheet gives the same picture, but restyles every part of the
// window and is dear to set up.)
void TfrmExpAnagrafica::paintEvent(QPaintEvent *) { QPainter(this).fillRect(rect(), Background); }
