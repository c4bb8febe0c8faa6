#include "archives/ui/TfrmCreaArchivio.h"

#include "app/ui/TfrmAvvio.h"
#include "app/ui/WindowFlow.h"

#include <QCloseEvent>

TfrmCreaArchivio *frmCreaArchivio = nullptr;

TfrmCreaArchivio::TfrmCreaArchivio(QWidget *parent)
    : QWidget(parent)
{
    resize(1016, 713);
}

void TfrmCreaArchivio::closeEvent(QCloseEvent *event)
{
    event->ignore();
    WindowFlow::HandOver(frmAvvio, this);
}
