#pragma once
#include <QDialog>

class TfrmTrovaCondomini : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTrovaCondomini(QWidget *parent = nullptr);

};

extern TfrmTrovaCondomini *frmTrovaCondomini;
