#pragma once
#include <QWidget>

class TfrmApriArchivio : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmApriArchivio(QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;
};

extern TfrmApriArchivio *frmApriArchivio;
