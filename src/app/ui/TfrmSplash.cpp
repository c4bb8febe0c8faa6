#include "app/ui/TfrmSplash.h"

TfrmSplash *frmSplash = nullptr;

TfrmSplash::TfrmSplash(QWidget *parent)
    : QDialog(parent)
{
}
