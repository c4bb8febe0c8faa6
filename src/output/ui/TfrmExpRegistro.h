#pragma once
#include <QDialog>

class TfrmExpRegistro : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmExpRegistro(QWidget *parent = nullptr);

};

extern TfrmExpRegistro *frmExpRegistro;
