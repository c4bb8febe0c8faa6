#pragma once
#include <QDialog>

class QLineEdit;

class TfrmIban : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmIban(QWidget *parent = nullptr);

    QLineEdit *txtIban;
};

extern TfrmIban *frmIban;
