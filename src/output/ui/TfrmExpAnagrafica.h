#pragma once
#include <QDialog>

class TfrmExpAnagrafica : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmExpAnagrafica(QWidget *parent = nullptr);

};

extern TfrmExpAnagrafica *frmExpAnagrafica;
