#include "checks/ui/TfrmPartitaIva.h"

#include <QLineEdit>

TfrmPartitaIva *frmPartitaIva = nullptr;

TfrmPartitaIva::TfrmPartitaIva(QWidget *parent)
    : QDialog(parent)
{
    txtPartitaIva = new QLineEdit(this);
}
