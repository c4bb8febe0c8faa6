#pragma once
#include <QWidget>

class TfrmProprietari : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmProprietari(QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;
};

extern TfrmProprietari *frmProprietari;
