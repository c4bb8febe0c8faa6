#pragma once
#include <QWidget>

class TfrmPassword : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmPassword(QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;
};

extern TfrmPassword *frmPassword;
