#pragma once
#include "widgets/LaterContents.h"

class LinkLabel;
class PictureButton;
class QPushButton;

// The splash picture with a link to the maker's web site.
class TfrmSplash : public LaterContentsDialog
{
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget *parent = nullptr);

    PictureButton *imgLogo;
    PictureButton *imgWeb;
    LinkLabel *lnkWeb;
    QPushButton *btnChiudi;

public slots:
    void lnkWebClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void MakeContents() override;
};

extern TfrmSplash *frmSplash;
