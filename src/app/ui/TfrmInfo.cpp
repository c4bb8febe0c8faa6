/*
 * Shows a fixed text about the program and a link that starts a mail to the information address.
 * The constructor sets up the window and MakeContents creates the widgets. A click on the link
 * passes the text built by MailLink to the desktop.
 */
#include "app/ui/TfrmInfo.h"

#include "widgets/Guard.h"
#include "base/AppSettings.h"
#include "base/TMisc.h"
#include "widgets/Artwork.h"
#include "widgets/GradientWidget.h"
#include "widgets/LaterSize.h"
#include "widgets/LinkLabel.h"
#include "widgets/PictureButton.h"

#include <QLabel>
#include <QPushButton>

TfrmInfo *frmInfo = nullptr;

TfrmInfo::TfrmInfo(QWidget *parent)
    : LaterContentsDialog(parent)
{
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral(" Informazioni su Vellora 3.0"));
    // Only the title is asked for, so the title bar has no close button and btnChiudi closes the
    // window.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(473, 579);
    MakeContentsNowOrWhenShown();
}

void TfrmInfo::MakeContents()
{
    auto *white = new GradientWidget(this, Qt::white, Qt::white);
    white->setGeometry(16, 16, 441, 420);
    // A child of the white panel, so its position counts from there: 24, 16 in the panel is 40, 32
    // in the window.
    imgLogo = new PictureButton(white);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setClickable(false);
    imgLogo->setGeometry(24, 16, 392, 54);
    imgLogo->setPixmapLater([] { return Artwork::Banner({392, 54}, QStringLiteral("Informazioni su Vellora 3.0")); });

    auto *about = new QLabel(white);
    // Width and height are both fixed. The text wraps at 392 pixels, and lines beyond a height of
    // 320 would be cut, so a longer text needs a taller label.
    about->setGeometry(24, 84, 392, 320);
    about->setWordWrap(true);
    about->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    QFont aboutFont(QStringLiteral("Verdana"));
    aboutFont.setStyleHint(QFont::SansSerif);
    aboutFont.setPointSize(11);
    about->setFont(aboutFont);
    about->setText(QStringLiteral(
        "Vellora 3.0\n\nArchivio dei proprietari e degli immobili per gli amministratori di condominio: "
        "schede anagrafiche e catastali, controllo di codice fiscale, partita IVA e IBAN, stampa delle schede "
        "e degli elenchi, esportazione del registro di anagrafe condominiale in Excel.\n\n"
        "Per informazioni sul software scrivere all'indirizzo indicato qui sotto."));

    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    // Centred: 156 pixels are left on either side of the 161 in a window 473 wide.
    btnChiudi->setGeometry(156, 460, 161, 41);
    QFont buttonFont(QStringLiteral("Verdana"));
    buttonFont.setStyleHint(QFont::SansSerif);
    buttonFont.setPointSize(12);
    btnChiudi->setFont(buttonFont);
    GuardedConnect(btnChiudi, &QPushButton::clicked, this, &QDialog::close);

    imgEmail = new PictureButton(this);
    imgEmail->setObjectName(QStringLiteral("imgEmail"));
    imgEmail->setGeometry(16, 540, 23, 16);
    imgEmail->setPixmapLater([] { return Artwork::Icon({23, 16}, Artwork::Symbol::Envelope); });
    // The caption and MailLink take the address from the same setting, so what is shown is also
    // what is written to.
    lnkWeb = new LinkLabel(AppSettings::InfoMail(), this);
    lnkWeb->setObjectName(QStringLiteral("lnkWeb"));
    lnkWeb->move(46, 536);
    AdjustSizeWhenShown(lnkWeb);
    lnkWeb->AttachIcon(imgEmail);
    GuardedConnect(lnkWeb, &LinkLabel::clicked, this, &TfrmInfo::lnkWebClick);
}

// The quote opened in the first piece is closed at the end of the last one, which keeps the link
// together in spite of its blanks. A new parameter must go before that closing quote.
QString TfrmInfo::MailLink()
{
    // Subject and body go in as they are, blanks and punctuation unencoded.
    return QStringLiteral("\"mailto:") + AppSettings::InfoMail() + QStringLiteral("?subject=Software Vellora 3.0") +
           QStringLiteral("&body=Salve, desidererei avere le seguenti informazioni sul software in oggetto:\"");
}

void TfrmInfo::lnkWebClick()
{
    lnkWeb->SetColor(LinkLabel::Normal);
    TMisc::Open(MailLink());
}

void TfrmInfo::paintEvent(QPaintEvent *) { PaintVerticalGradient(this, QColor(0xFF4682B4), Qt::white); }
