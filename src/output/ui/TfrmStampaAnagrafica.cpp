/*
 * A small dialog that confirms and prints one record. The caller must hand over the record's texts
 * with SetBoxes before the user presses the print button, since that click builds the report from
 * them. The click then runs the print dialog and passes the report to PrintJob. The dialog ends
 * accepted after printing, and rejected when the user cancels here or in the print dialog.
 */
#include "output/ui/TfrmStampaAnagrafica.h"

#include "widgets/Guard.h"
#include "base/AppSettings.h"
#include "widgets/Artwork.h"
#include "widgets/LaterPicture.h"
#include "widgets/GradientWidget.h"
#include "widgets/PrintDialog.h"
#include "output/RecordFormReport.h"
#include "output/ui/PrintJob.h"
#include "storage/TScheda.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>

TfrmStampaAnagrafica *frmStampaAnagrafica = nullptr;

namespace {
const QColor kSteelBlue(0x46, 0x82, 0xB4);
const QColor kSeparator(0xFF427AA8);

// Makes a picture label owned by its parent. The drawing function is handed on rather than called
// here, so it must not capture anything that may be gone by the time it runs.
QLabel *Picture(QWidget *parent, const char *name, QRect geometry, std::function<QPixmap()> draw)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    SetPictureWhenShown(label, std::move(draw));
    return label;
}

QPushButton *Button(QWidget *parent, const char *name, const QString &caption, QPoint at)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(QRect(at, QSize(137, 28)));
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(QFont(QStringLiteral("Verdana")));
    // Push buttons in a QDialog are auto-default, so Enter could press one of them; with this off,
    // Enter alone does not start or cancel the print.
    button->setAutoDefault(false);
    return button;
}
} // namespace

TfrmStampaAnagrafica::TfrmStampaAnagrafica(QWidget *parent)
    : LaterContentsDialog(parent)
{
    setObjectName(QStringLiteral("frmStampaAnagrafica"));
    setWindowTitle(QStringLiteral(" Stampa scheda"));
    // Fixed border, no border icons: the window closes through its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(362, 287);
    FormCreate();
    MakeContentsNowOrWhenShown();
}

void TfrmStampaAnagrafica::MakeContents()
{
    shpSfondo = new GradientWidget(this, Qt::white, Qt::white);
    shpSfondo->setObjectName(QStringLiteral("shpSfondo"));
    // Right edge at 18 + 327 = 345 and bottom at 18 + 215 = 233, which leaves 10 pixels above the
    // buttons at y 243. The widgets parented to this panel are placed in its own coordinates, not
    // the window's.
    shpSfondo->setGeometry(18, 18, 327, 215);

    imgSpiega01 = Picture(shpSfondo, "imgSpiega01", QRect(8, 8, 311, 72),
                          [] {
                              return Artwork::Banner(QSize(311, 72), QStringLiteral("Stampa scheda"),
                                                     {QStringLiteral("L'operazione stampa su carta la scheda corrente"),
                                                      QStringLiteral("con i dati inseriti dall'utente.")});
                          });
    imgStampante = Picture(shpSfondo, "imgStampante", QRect(8, 86, 60, 60),
                           [] { return Artwork::Icon(QSize(60, 60), Artwork::Symbol::Document); });
    shpSeparatore = new GradientWidget(shpSfondo, kSeparator, kSeparator);
    shpSeparatore->setObjectName(QStringLiteral("shpSeparatore"));
    shpSeparatore->setGeometry(8, 154, 311, 4);
    icoSezione = Picture(shpSfondo, "icoSezione", QRect(8, 166, 40, 40),
                         [] { return Artwork::Icon(QSize(40, 40), Artwork::Symbol::Check); });
    imgSpiega02 = new QLabel(QStringLiteral("Premere \"Stampa\" per avviare la stampa oppure \"Annulla\" per "
                                            "annullare l'operazione."),
                             shpSfondo);
    imgSpiega02->setObjectName(QStringLiteral("imgSpiega02"));
    imgSpiega02->setGeometry(56, 164, 263, 44);
    imgSpiega02->setWordWrap(true);
    imgSpiega02->setAlignment(Qt::AlignCenter);
    imgSpiega02->setFont(QFont(QStringLiteral("Verdana"), 9));

    btnAnnulla = Button(this, "btnAnnulla", QStringLiteral("Annulla"), QPoint(18, 243));
    // The button is 137 wide, so it ends at 208 + 137 = 345, flush with the panel's right edge;
    // the cancel button starts at 18, flush with the left.
    btnStampa = Button(this, "btnStampa", QStringLiteral("Stampa"), QPoint(208, 243));
    GuardedConnect(btnAnnulla, &QPushButton::clicked, this, &TfrmStampaAnagrafica::btnAnnullaClick);
    GuardedConnect(btnStampa, &QPushButton::clicked, this, &TfrmStampaAnagrafica::btnStampaClick);
}

void TfrmStampaAnagrafica::FormCreate() { AppFormats::Install(); }

void TfrmStampaAnagrafica::paintEvent(QPaintEvent *event)
{
    PaintVerticalGradient(this, kSteelBlue, Qt::white);
    QDialog::paintEvent(event);
}

void TfrmStampaAnagrafica::btnAnnullaClick() { reject(); }

void TfrmStampaAnagrafica::btnStampaClick()
{
    // The form is filled from the boxes as they stand on screen, then printed
    // through the print dialog without a preview. A failure while printing
    // leaves the window open; the application's error box reports it.
    const ReportDocument report =
        RecordFormReport::Build(m_boxes, RecordFormReport::Footer(QDateTime::currentDateTime()));
    // The printer lives only for this click, so choices made in the print dialog are not carried
    // over by it to the next print.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.name);
    // The report's page layout is set before the dialog opens, so the dialog starts from the page
    // the report was laid out for.
    printer.setPageLayout(report.pageLayout);
    if (PrintDialog::Exec(printer, this, int(report.pages.size()))) {
        PrintJob::Print(report, printer);
        accept();
    } else {
        // Cancelling the print dialog closes this window too, with nothing printed.
        reject();
    }
}
