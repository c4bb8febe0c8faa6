#include "lookup/ui/TfrmTrovaCondomini.h"

TfrmTrovaCondomini *frmTrovaCondomini = nullptr;

TfrmTrovaCondomini::TfrmTrovaCondomini(QWidget *parent)
    : QDialog(parent)
{
}
