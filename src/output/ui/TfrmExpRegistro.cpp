#include "output/ui/TfrmExpRegistro.h"

TfrmExpRegistro *frmExpRegistro = nullptr;

TfrmExpRegistro::TfrmExpRegistro(QWidget *parent)
    : QDialog(parent)
{
}
