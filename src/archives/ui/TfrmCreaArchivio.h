#pragma once
#include <QWidget>

class TfrmCreaArchivio : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmCreaArchivio(QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;
};

extern TfrmCreaArchivio *frmCreaArchivio;
