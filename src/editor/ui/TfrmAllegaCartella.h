#pragma once
#include <QDialog>

class TfrmAllegaCartella : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAllegaCartella(QWidget *parent = nullptr);

};

extern TfrmAllegaCartella *frmAllegaCartella;
