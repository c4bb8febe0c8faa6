#include "editor/ui/TfrmAllegaCartella.h"

TfrmAllegaCartella *frmAllegaCartella = nullptr;

TfrmAllegaCartella::TfrmAllegaCartella(QWidget *parent)
    : QDialog(parent)
{
}
