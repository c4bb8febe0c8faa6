#include "checks/ui/TfrmPartitaIva.h"

TfrmPartitaIva *frmPartitaIva = nullptr;

TfrmPartitaIva::TfrmPartitaIva(QWidget *parent)
    : QDialog(parent)
{
}
