#pragma once
#include "widgets/LaterContents.h"

class LinkLabel;
class PictureButton;
class QPushButton;

// Information about the program, with a mail link to the maker.
class TfrmInfo : public LaterContentsDialog
{
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget *parent = nullptr);

    PictureButton *imgLogo;
    PictureButton *imgEmail;
    LinkLabel *lnkWeb;
    QPushButton *btnChiudi;

    // The mail link handed to the desktop, quotes included.
    static QString MailLink();

public slots:
    void lnkWebClick();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void MakeContents() override;
};

extern TfrmInfo *frmInfo;
