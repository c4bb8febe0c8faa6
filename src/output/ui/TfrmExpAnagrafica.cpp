#include "output/ui/TfrmExpAnagrafica.h"

TfrmExpAnagrafica *frmExpAnagrafica = nullptr;

TfrmExpAnagrafica::TfrmExpAnagrafica(QWidget *parent)
    : QDialog(parent)
{
}
