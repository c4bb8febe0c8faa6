#include "checks/ui/TfrmIban.h"

#include <QLineEdit>

TfrmIban *frmIban = nullptr;

TfrmIban::TfrmIban(QWidget *parent)
    : QDialog(parent)
{
    txtIban = new QLineEdit(this);
}
