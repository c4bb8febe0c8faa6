#include "archives/ui/TfrmApriRegistro.h"

#include "app/ui/TfrmAvvio.h"
#include "app/ui/WindowFlow.h"

#include <QCloseEvent>

TfrmApriRegistro *frmApriRegistro = nullptr;

TfrmApriRegistro::TfrmApriRegistro(QWidget *parent)
    : QWidget(parent)
{
    resize(1016, 713);
}

void TfrmApriRegistro::closeEvent(QCloseEvent *event)
{
    event->ignore();
    WindowFlow::HandOver(frmAvvio, this);
}
