#include "access/ui/TfrmCambiaPassword.h"

#include "app/ui/TfrmAvvio.h"
#include "app/ui/WindowFlow.h"

#include <QCloseEvent>

TfrmCambiaPassword *frmCambiaPassword = nullptr;

TfrmCambiaPassword::TfrmCambiaPassword(QWidget *parent)
    : QWidget(parent)
{
    resize(1016, 713);
}

void TfrmCambiaPassword::closeEvent(QCloseEvent *event)
{
    event->ignore();
    WindowFlow::HandOver(frmAvvio, this);
}
