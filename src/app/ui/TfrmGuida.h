#pragma once
#include "widgets/LaterContents.h"

class LinkLabel;
class PictureButton;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The help window: one topic's title and paragraphs, and the link to the
// user guide in PDF.
class TfrmGuida : public LaterContentsDialog
{
    Q_OBJECT
public:
    explicit TfrmGuida(QWidget *parent = nullptr);

    void SetTopic(const QString &title, const QString &text);

    PictureButton *imgLogo;
    QLabel *lblTitolo;
    QPlainTextEdit *txtGuida;
    PictureButton *imgPDF;
    LinkLabel *lnkWeb;
    QPushButton *btnChiudi;

    // What the guide link hands to the desktop: the guide's path in quotes.
    static QString GuidePath();

public slots:
    void lnkWebClick();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void MakeContents() override;
};

extern TfrmGuida *frmGuida;
