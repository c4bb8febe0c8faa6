/*
 * Shows a large picture drawn in code, with a link to the web site and a button to close.
 * MakeContents places the widgets and stores the drawing function, which the picture runs later.
 * At each show the dialog is moved to the centre of the window that owns it.
 */
#include "app/ui/TfrmSplash.h"

#include "widgets/Guard.h"
#include "base/AppSettings.h"
#include "base/TMisc.h"
#include "widgets/Artwork.h"
#include "widgets/GradientWidget.h"
#include "widgets/LaterSize.h"
#include "widgets/LinkLabel.h"
#include "widgets/PictureButton.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

TfrmSplash *frmSplash = nullptr;

TfrmSplash::TfrmSplash(QWidget *parent)
    : LaterContentsDialog(parent)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral(" Vellora 3.0"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(661, 467);
    MakeContentsNowOrWhenShown();
}

void TfrmSplash::MakeContents()
{
    auto *panel = new QWidget(this);
    // Integer division: 661 - 642 leaves 19, so the panel starts at 9 and the odd pixel falls on
    // the right. The height works out the same way.
    panel->setGeometry((661 - 642) / 2, (467 - 448) / 2, 642, 448);

    imgLogo = new PictureButton(panel);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setClickable(false);
    imgLogo->setGeometry(8, 8, 625, 380);
    // The picture's size appears in the geometry above and again in the pixmap, the gradient and
    // the fill, and these must change together.
    imgLogo->setPixmapLater([] {
        QPixmap pm = Artwork::Blank(QSize(625, 380));
        QPainter p(&pm);
        QLinearGradient g(0, 0, 625, 380);
        g.setColorAt(0, QColor(0x1F, 0x3A, 0x5F));
        g.setColorAt(1, QColor(0x5D, 0x85, 0xA6));
        p.fillRect(QRect(0, 0, 625, 380), g);
        // The building in the program's blue on a white card, so its windows
        // show; the lines under the title light on the dark blue.
        p.setRenderHint(QPainter::Antialiasing);
        // Without this the card would get the painter's default black outline.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(30, 60, 200, 200), 16, 16);
        // The icon of 180 sits in the card of 200 with a margin of 10 on each side.
        p.drawPixmap(40, 70, Artwork::Icon({180, 180}, Artwork::Symbol::Building, QColor(0x2F, 0x5F, 0x8F)));
        p.drawPixmap(250, 110, Artwork::Banner({350, 140}, QStringLiteral("Vellora 3.0"),
                                               {QStringLiteral("Anagrafe condominiale"),
                                                QStringLiteral("per amministratori di condominio")},
                                               Qt::white, QColor(0xE8, 0xF1, 0xF9)));
        // Ends the painting before the pixmap is returned: a pixmap should not be copied or moved
        // while a painter is still active on it.
        p.end();
        return pm;
    });

    imgWeb = new PictureButton(panel);
    imgWeb->setObjectName(QStringLiteral("imgWeb"));
    imgWeb->setGeometry(8, 400, 39, 36);
    imgWeb->setPixmapLater([] { return Artwork::Icon({39, 36}, Artwork::Symbol::Globe); });
    lnkWeb = new LinkLabel(AppSettings::WebSite(), panel);
    lnkWeb->setObjectName(QStringLiteral("lnkWeb"));
    lnkWeb->move(54, 409);
    AdjustSizeWhenShown(lnkWeb);
    lnkWeb->AttachIcon(imgWeb);
    GuardedConnect(lnkWeb, &LinkLabel::clicked, this, &TfrmSplash::lnkWebClick);

    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), panel);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    // The right edge, 473 + 160 = 633, is that of the picture above, 8 + 625.
    btnChiudi->setGeometry(473, 402, 160, 34);
    GuardedConnect(btnChiudi, &QPushButton::clicked, this, &QDialog::close);
}

void TfrmSplash::lnkWebClick()
{
    lnkWeb->SetColor(LinkLabel::Normal);
    TMisc::Open(AppSettings::WebSite());
}

void TfrmSplash::paintEvent(QPaintEvent *) { PaintVerticalGradient(this, Qt::white, QColor(0xFF352525)); }

void TfrmSplash::showEvent(QShowEvent *event)
{
    // The base class comes first because QDialog may place the window itself; the move below then
    // has the last word.
    QDialog::showEvent(event);
    // Centred over the window that opened it.
    if (QWidget *owner = parentWidget())
        move(owner->window()->frameGeometry().center() - rect().center());
}
