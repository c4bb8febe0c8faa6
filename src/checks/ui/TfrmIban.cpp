#include "checks/ui/TfrmIban.h"

TfrmIban *frmIban = nullptr;

TfrmIban::TfrmIban(QWidget *parent)
    : QDialog(parent)
{
}
