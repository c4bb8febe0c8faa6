#include "app/ui/TfrmInfo.h"

TfrmInfo *frmInfo = nullptr;

TfrmInfo::TfrmInfo(QWidget *parent)
    : QDialog(parent)
{
}
