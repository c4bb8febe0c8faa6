#include "editor/ui/TfrmAllegaCartella.h"

#include <QLineEdit>

TfrmAllegaCartella *frmAllegaCartella = nullptr;

TfrmAllegaCartella::TfrmAllegaCartella(QWidget *parent)
    : QDialog(parent)
{
    txtFile01 = new QLineEdit(this);
    txtFile02 = new QLineEdit(this);
    txtFile03 = new QLineEdit(this);
    txtDesc01 = new QLineEdit(this);
    txtDesc02 = new QLineEdit(this);
    txtDesc03 = new QLineEdit(this);
}
