#pragma once
#include <QDialog>

class TfrmIban : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmIban(QWidget *parent = nullptr);

};

extern TfrmIban *frmIban;
