#pragma once
#include <QDialog>

class TfrmStampaAnagrafica : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmStampaAnagrafica(QWidget *parent = nullptr);

};

extern TfrmStampaAnagrafica *frmStampaAnagrafica;
