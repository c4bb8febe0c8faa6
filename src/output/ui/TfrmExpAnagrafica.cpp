#include "output/ui/TfrmExpAnagrafica.h"

#include "widgets/GradientWidget.h"

TfrmExpAnagrafica *frmExpAnagrafica = nullptr;

TfrmExpAnagrafica::TfrmExpAnagrafica(QWidget *parent)
    : ExportWindow(ExportTables::Anagrafica(), HelpTopic::EsportazioneAnagrafica,
                   QStringLiteral("Esportazione archivio in Microsoft Excel."), parent)
{
    setObjectName(QStringLiteral("frmExpAnagrafica"));
    setWindowTitle(QStringLiteral(" Esporta archivio proprietari e immobili in Microsoft Excel"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(1000, 640);
    setStyleSheet(QStringLiteral("TfrmExpAnagrafica { background-color: #EEEDED; }"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xFFEEEDED));
    setPalette(pal);
    LayOut({984, 624});
    shpInfo->setColors(QColor(0xFF6A5ACD), QColor(0xFF6A5ACD)); // slate blue
}

