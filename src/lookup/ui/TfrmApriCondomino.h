#pragma once
#include <QDialog>

class TfrmApriCondomino : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmApriCondomino(QWidget *parent = nullptr);

};

extern TfrmApriCondomino *frmApriCondomino;
