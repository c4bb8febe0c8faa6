/*
 * The export window for the registry table. The constructor hands the table, help topic and
 * opening status text to ExportWindow; MakeOwnContents then puts coloured backdrops behind the
 * base class's widgets, and each show maximizes the window.
 */
#include "output/ui/TfrmExpRegistro.h"

#include "base/AppSettings.h"
#include "widgets/GradientWidget.h"

#include <QShowEvent>
#include <QTableView>

TfrmExpRegistro *frmExpRegistro = nullptr;

TfrmExpRegistro::TfrmExpRegistro(QWidget *parent)
    : ExportWindow(ExportTables::Registro(), HelpTopic::EsportazioneRegistro,
                   QStringLiteral("Pronto per esportare l'archivio in Excel..."), parent)
{
    setObjectName(QStringLiteral("frmExpRegistro"));
    setWindowTitle(QStringLiteral(" Vellora 3.0 - Esportazione Registro"));
    resize(1016, 713);
    AppFormats::Install(); // FormCreate
    MakeContentsNowOrWhenShown();
}

void TfrmExpRegistro::MakeOwnContents()
{
    LayOut({994, 692});
    auto *shpContainer = new GradientWidget(panContainer, QColor(0xFF427AA8), Qt::white);
    shpContainer->setObjectName(QStringLiteral("shpContainer"));
    shpContainer->setGeometry(0, 0, 994, 692);
    shpContainer->lower();
    ClearsStatus(shpContainer);
    auto *shpSezione01 = new GradientWidget(panContainer, QColor(0xFFC8D6E3), QColor(0xFFC8D6E3));
    shpSezione01->setObjectName(QStringLiteral("shpSezione01"));
    // Height 692 - 68 - 40 = 584: the panel runs from y 68 to 652, leaving a 40-pixel strip below
    // it and 4 pixels at each side.
    shpSezione01->setGeometry(4, 68, 986, 692 - 68 - 40);
    shpSezione01->stackUnder(grdRecords);
    ClearsStatus(shpSezione01);
    shpInfo->setColors(Qt::black, Qt::black);
}


void TfrmExpRegistro::paintEvent(QPaintEvent *) { PaintVerticalGradient(this, QColor(0xFF427AA8), Qt::white); }

void TfrmExpRegistro::showEvent(QShowEvent *event)
{
    // The flag is added with OR, so other state bits stay as they are.
    if (!(windowState() & Qt::WindowMaximized))
        setWindowState(windowState() | Qt::WindowMaximized);
    ExportWindow::showEvent(event);
}
