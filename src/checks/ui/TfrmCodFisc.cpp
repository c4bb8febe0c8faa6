#include "checks/ui/TfrmCodFisc.h"

#include <QLineEdit>

TfrmCodFisc *frmCodFisc = nullptr;

TfrmCodFisc::TfrmCodFisc(QWidget *parent)
    : QDialog(parent)
{
    txtCodFisc = new QLineEdit(this);
}
