#pragma once
#include <QDialog>

class TfrmSplash : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget *parent = nullptr);

};

extern TfrmSplash *frmSplash;
