#include "editor/ui/TfrmProprietari.h"

#include "app/ui/TfrmAvvio.h"
#include "app/ui/WindowFlow.h"

#include <QCloseEvent>

TfrmProprietari *frmProprietari = nullptr;

TfrmProprietari::TfrmProprietari(QWidget *parent)
    : QWidget(parent)
{
    resize(1016, 713);
}

void TfrmProprietari::closeEvent(QCloseEvent *event)
{
    event->ignore();
    WindowFlow::HandOver(frmAvvio, this);
}
