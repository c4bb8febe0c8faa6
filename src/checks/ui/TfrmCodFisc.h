#pragma once
#include <QDialog>

class QLineEdit;

class TfrmCodFisc : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCodFisc(QWidget *parent = nullptr);

    QLineEdit *txtCodFisc;
};

extern TfrmCodFisc *frmCodFisc;
