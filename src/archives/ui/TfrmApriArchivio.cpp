#include "archives/ui/TfrmApriArchivio.h"

#include "app/ui/TfrmAvvio.h"
#include "app/ui/WindowFlow.h"

#include <QCloseEvent>

TfrmApriArchivio *frmApriArchivio = nullptr;

TfrmApriArchivio::TfrmApriArchivio(QWidget *parent)
    : QWidget(parent)
{
    resize(1016, 713);
}

void TfrmApriArchivio::closeEvent(QCloseEvent *event)
{
    event->ignore();
    WindowFlow::HandOver(frmAvvio, this);
}
