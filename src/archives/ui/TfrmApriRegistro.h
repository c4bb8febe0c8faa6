#pragma once
#include <QWidget>

class TfrmApriRegistro : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmApriRegistro(QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;
};

extern TfrmApriRegistro *frmApriRegistro;
