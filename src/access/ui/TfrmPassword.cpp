#include "access/ui/TfrmPassword.h"

#include "app/ui/TfrmAvvio.h"
#include "app/ui/WindowFlow.h"

#include <QCloseEvent>

TfrmPassword *frmPassword = nullptr;

TfrmPassword::TfrmPassword(QWidget *parent)
    : QWidget(parent)
{
    resize(1016, 713);
}

void TfrmPassword::closeEvent(QCloseEvent *event)
{
    event->ignore();
    WindowFlow::HandOver(frmAvvio, this);
}
