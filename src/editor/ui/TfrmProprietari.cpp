#include "editor/ui/TfrmProprietari.h"

#include "app/ui/TfrmAvvio.h"
#include "app/ui/WindowFlow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>

TfrmProprietari *frmProprietari = nullptr;

TfrmProprietari::TfrmProprietari(QWidget *parent)
    : QWidget(parent)
{
    resize(1016, 713);
    lblNome = new QLabel(QStringLiteral("Nome Condominio"), this);
}

QLineEdit *TfrmProprietari::Box(int) const { return nullptr; }

void TfrmProprietari::SvuotaScheda() {}

void TfrmProprietari::CaricaScheda(const TScheda &, int) {}

void TfrmProprietari::closeEvent(QCloseEvent *event)
{
    event->ignore();
    WindowFlow::HandOver(frmAvvio, this);
}
