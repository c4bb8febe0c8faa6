#include "checks/ui/TfrmCodFisc.h"

TfrmCodFisc *frmCodFisc = nullptr;

TfrmCodFisc::TfrmCodFisc(QWidget *parent)
    : QDialog(parent)
{
}
