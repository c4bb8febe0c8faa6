#pragma once
#include <QDialog>

class TfrmTrovaCondomini : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTrovaCondomini(QWidget *parent = nullptr);

    QString lblMemory; // caller mark: "proprietari" when opened by the editor
};

extern TfrmTrovaCondomini *frmTrovaCondomini;
