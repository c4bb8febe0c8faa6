/*
 * Shows one help text in a window of fixed size, with a link that opens the PDF guide. While the
 * program loads, a function is registered that creates such a window for a given title and text,
 * runs it modally and deletes it. SetTopic writes into widgets that MakeContents creates, so the
 * contents must exist before it is called.
 */
#include "app/ui/TfrmGuida.h"

#include "widgets/Guard.h"
#include "base/ProgramFolder.h"
#include "base/TMisc.h"
#include "widgets/Artwork.h"
#include "widgets/GradientWidget.h"
#include "widgets/LaterSize.h"
#include "widgets/LinkLabel.h"
#include "widgets/Modal.h"
#include "widgets/PictureButton.h"
#include "widgets/ShowHelp.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TfrmGuida *frmGuida = nullptr;

namespace {
// Every help button of the program shows its topic in a help window of its
// own, owned by the asking window and destroyed once closed. The kit learns
// this way of showing help when the program is loaded.
const bool g_helpWired = [] {
    // Captures nothing, because it is called long after this initialiser has ended: owner and
    // texts arrive with each call.
    SetHelpShower([](QWidget *owner, const QString &title, const QString &text) {
        auto *window = new TfrmGuida(owner);
        window->SetTopic(title, text);
        Modal::Exec(window);
        delete window;
    });
    return true;
}();
} // namespace

TfrmGuida::TfrmGuida(QWidget *parent)
    : LaterContentsDialog(parent)
{
    setObjectName(QStringLiteral("frmGuida"));
    setWindowTitle(QStringLiteral(" Guida all'utilizzo del software"));
    // CustomizeWindowHint removes the default title bar buttons and only the title is asked back,
    // so closing is left to btnChiudi.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(670, 572);
    // Called from this constructor because a virtual call made in the base constructor would not
    // yet reach this class's MakeContents.
    MakeContentsNowOrWhenShown();
}

void TfrmGuida::MakeContents()
{
    auto *panel = new QWidget(this);
    // Centres the panel in the window: 14 pixels on the left and right, 16 above and below.
    panel->setGeometry((670 - 642) / 2, (572 - 540) / 2, 642, 540);

    auto *white = new GradientWidget(panel, Qt::white, Qt::white);
    // Leaves a white border of 8 pixels on each side of the logo.
    white->setGeometry(16, 8, 603, 85);
    imgLogo = new PictureButton(panel);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setClickable(false);
    imgLogo->setGeometry(24, 16, 587, 69);
    imgLogo->setPixmapLater([] { return Artwork::Banner({587, 69}, QStringLiteral("Guida all'utilizzo di Vellora 3.0"),
                                       {QStringLiteral("Le istruzioni per usare al meglio il programma")}); });

    lblTitolo = new QLabel(QStringLiteral("Argomento della guida."), panel);
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setStyleHint(QFont::SansSerif);
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    lblTitolo->setFont(titleFont);
    lblTitolo->setStyleSheet(QStringLiteral("color: #DC143C;")); // crimson
    lblTitolo->move(8, 104);
    AdjustSizeWhenShown(lblTitolo);

    txtGuida = new QPlainTextEdit(panel);
    txtGuida->setObjectName(QStringLiteral("txtGuida"));
    // The box ends at 136 + 350 = 486, just above btnChiudi at 490. Both have their right edge at
    // 633: 8 + 625 and 472 + 161.
    txtGuida->setGeometry(8, 128 + 8, 625, 350);
    txtGuida->setReadOnly(true);
    txtGuida->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtGuida->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont textFont(QStringLiteral("Verdana"));
    // The style hint lets Qt choose another sans serif font where Verdana is not installed.
    textFont.setStyleHint(QFont::SansSerif);
    textFont.setPointSize(12);
    textFont.setBold(true);
    txtGuida->setFont(textFont);

    imgPDF = new PictureButton(panel);
    imgPDF->setObjectName(QStringLiteral("imgPDF"));
    imgPDF->setGeometry(8, 496, 27, 27);
    imgPDF->setPixmapLater([] { return Artwork::Icon({27, 27}, Artwork::Symbol::Document); });
    lnkWeb = new LinkLabel(QStringLiteral("Visualizza guida in formato PDF"), panel);
    lnkWeb->setObjectName(QStringLiteral("lnkWeb"));
    lnkWeb->move(44, 500);
    AdjustSizeWhenShown(lnkWeb);
    lnkWeb->AttachIcon(imgPDF);
    GuardedConnect(lnkWeb, &LinkLabel::clicked, this, &TfrmGuida::lnkWebClick);

    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), panel);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    btnChiudi->setGeometry(472, 490, 161, 38);
    GuardedConnect(btnChiudi, &QPushButton::clicked, this, &QDialog::close);
}

void TfrmGuida::SetTopic(const QString &title, const QString &text)
{
    lblTitolo->setText(title);
    // The label was sized for its first text, so a longer title would be cut without a new
    // adjustment.
    AdjustSizeWhenShown(lblTitolo);
    txtGuida->setPlainText(text);
}

// Folder and file name are simply joined, so ProgramFolder() has to end with a separator, as in
// "C:/Vellora/".
QString TfrmGuida::GuidePath() { return QLatin1Char('"') + ProgramFolder() + QStringLiteral("Guida.pdf") + QLatin1Char('"'); }

void TfrmGuida::lnkWebClick()
{
    lnkWeb->SetColor(LinkLabel::Normal);
    TMisc::Open(GuidePath());
}

void TfrmGuida::paintEvent(QPaintEvent *) { PaintVerticalGradient(this, Qt::white, QColor(0xFFBFD8EF)); }
