#include "lookup/ui/TfrmApriCondomino.h"

TfrmApriCondomino *frmApriCondomino = nullptr;

TfrmApriCondomino::TfrmApriCondomino(QWidget *parent)
    : QDialog(parent)
{
}
