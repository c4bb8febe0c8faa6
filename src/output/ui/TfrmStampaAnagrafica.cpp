#include "output/ui/TfrmStampaAnagrafica.h"

TfrmStampaAnagrafica *frmStampaAnagrafica = nullptr;

TfrmStampaAnagrafica::TfrmStampaAnagrafica(QWidget *parent)
    : QDialog(parent)
{
}
