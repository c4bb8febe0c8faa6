#include "output/ui/ExportWindow.h"

#include "widgets/CentredPanel.h"
#include "widgets/Guard.h"
#include "widgets/Artwork.h"
#include "widgets/GradientWidget.h"
#include "widgets/LaterContents.h"
#include "widgets/MessageBox.h"
#include "widgets/OneLineHeader.h"
#include "widgets/PictureButton.h"
#include "widgets/FilledGridTableView.h"
#include "widgets/PlainTextDelegate.h"
#include "widgets/ShowHelp.h"
#include "output/ui/ExportGridModel.h"
#include "output/ui/TExcelExport.h"
#include "storage/TextRules.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

ExportWindow::ExportWindow(const ExportTables::Table &table, HelpTopic topic, const QString &readyText,
                           QWidget *parent)
    : LaterContentsDialog(parent), m_table(table), m_topic(topic), m_readyText(readyText)
{
    setMouseTracking(true);
}

void ExportWindow::MakeContents()
{
    panContainer = new QWidget(this);
    new CentredPanel(this, panContainer); // centred, or scrolled on a small screen
    panContainer->setObjectName(QStringLiteral("panContainer"));
    panContainer->setMouseTracking(true);
    ClearsStatus(panContainer);

    shpSfondo = new GradientWidget(panContainer, Qt::white, Qt::white);
    shpSfondo->setObjectName(QStringLiteral("shpSfondo"));
    GuardedConnect(shpSfondo, &GradientWidget::mouseMoved, this, [this] { panInfo->clear(); });

    imgLogo = new PictureButton(shpSfondo);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setClickable(false);
    GuardedConnect(imgLogo, &PictureButton::mouseMoved, this, [this] { panInfo->clear(); });
    icoHand = new PictureButton(shpSfondo);
    icoHand->setClickable(false);
    GuardedConnect(icoHand, &PictureButton::mouseMoved, this, [this] { panInfo->clear(); });

    auto button = [this](const char *name, const QString &caption, const QString &hint, QColor color) {
        auto *b = new PictureButton(shpSfondo);
        b->setObjectName(QString::fromLatin1(name));
        b->setCaption(caption);
        b->setPixmapLater([caption, color] { return Artwork::CaptionButton({110, 34}, caption, color); });
        b->resize(110, 34);
        GuardedConnect(b, &PictureButton::mouseMoved, this, [this, hint] { panInfo->setText(hint); });
        return b;
    };
    cmdEsporta = button("cmdEsporta", QStringLiteral("Esporta"),
                        QStringLiteral("Esporta l'archivio in formato Microsoft Excel."), QColor(0x1D, 0x6F, 0x42));
    // LibreOffice and other spreadsheet programs read the .xls (an HTML
    // table) as text they guess at: leading zeros of a postcode or a VAT
    // number are lost. The workbook keeps every cell as written.
    cmdEsportaXlsx = button("cmdEsportaXlsx", QStringLiteral("Esporta .xlsx"),
                            QStringLiteral("Esporta l'archivio in una cartella di lavoro .xlsx (Excel, LibreOffice)."),
                            QColor(0x1D, 0x6F, 0x42));
    cmdGuida = button("cmdGuida", QStringLiteral("Guida"),
                      QStringLiteral("Visualizza la pagina della guida sensibile al contesto."), QColor(0x2F, 0x5F, 0x8F));
    cmdEsci = button("cmdEsci", QStringLiteral("Esci"), QStringLiteral("Esci da questo ambiente di lavoro."),
                     QColor(0x8A, 0x2A, 0x2A));
    GuardedConnect(cmdEsporta, &PictureButton::clicked, this, &ExportWindow::cmdEsportaClick);
    GuardedConnect(cmdEsportaXlsx, &PictureButton::clicked, this, &ExportWindow::cmdEsportaXlsxClick);
    GuardedConnect(cmdGuida, &PictureButton::clicked, this, &ExportWindow::cmdGuidaClick);
    GuardedConnect(cmdEsci, &PictureButton::clicked, this, &ExportWindow::cmdEsciClick);

    model = new ExportGridModel(m_table, this);
    // Its grid lines are filled rectangles, not lines drawn pixel by pixel.
    grdRecords = new FilledGridTableView(panContainer);
    grdRecords->setObjectName(QStringLiteral("grdRecords"));
    grdRecords->setAlternatingRowColors(true);
    // Most cells hold a short text: painted with one text call each.
    grdRecords->setItemDelegate(new PlainTextDelegate(grdRecords));
    // Its captions are one line each: measured once, not once a column.
    grdRecords->setHorizontalHeader(new OneLineHeader(grdRecords));
    grdRecords->verticalHeader()->hide();
    grdRecords->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdRecords->verticalHeader()->setDefaultSectionSize(21);
    grdRecords->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
    grdRecords->viewport()->setMouseTracking(true);
    ClearsStatus(grdRecords->viewport());

    shpInfo = new GradientWidget(panContainer);
    shpInfo->setObjectName(QStringLiteral("shpInfo"));
    GuardedConnect(shpInfo, &GradientWidget::mouseMoved, this, [this] { panInfo->clear(); });
    panInfo = new QLabel(m_readyText, shpInfo);
    panInfo->setObjectName(QStringLiteral("panInfo"));
    QFont infoFont(QStringLiteral("Tahoma"));
    infoFont.setStyleHint(QFont::SansSerif);
    infoFont.setPointSize(12);
    panInfo->setFont(infoFont);
    panInfo->setStyleSheet(QStringLiteral("color: white;"));
    panInfo->setAttribute(Qt::WA_TransparentForMouseEvents);
    MakeOwnContents();
}

void ExportWindow::ClearsStatus(QWidget *widget)
{
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

bool ExportWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove)
        panInfo->clear();
    return QDialog::eventFilter(watched, event);
}

void ExportWindow::mouseMoveEvent(QMouseEvent *event)
{
    panInfo->clear();
    QDialog::mouseMoveEvent(event);
}

void ExportWindow::LayOut(QSize panel)
{
    panContainer->resize(panel);
    shpSfondo->setGeometry(8, 8, panel.width() - 16, 56);
    imgLogo->setGeometry(80, 6, 300, 44);
    imgLogo->setPixmapLater([] { return Artwork::Banner({300, 44}, QStringLiteral("Vellora 3.0")); });
    const int right = shpSfondo->width() - 12;
    cmdEsci->move(right - 110, 11);
    cmdGuida->move(right - 230, 11);
    cmdEsporta->move(right - 350, 11);
    cmdEsportaXlsx->move(right - 470, 11);
    icoHand->setGeometry(right - 515, 14, 34, 28);
    icoHand->setPixmapLater([] { return Artwork::Icon({34, 28}, Artwork::Symbol::Check, QColor(0x1D, 0x6F, 0x42)); });
    grdRecords->setGeometry(8, 72, panel.width() - 16, panel.height() - 72 - 44);
    shpInfo->setGeometry(8, panel.height() - 40, panel.width() - 16, 32);
    panInfo->setGeometry(10, 0, shpInfo->width() - 20, 32);
}

// The grid gets its model and column widths when the window is first shown
// or filled: attaching the model measures every column header in the
// header's font, and the window is made at start-up but shown much later.
void ExportWindow::AttachModel()
{
    if (grdRecords->model() == model)
        return;
    grdRecords->setModel(model);
    for (int i = 0; i < m_table.columns.size(); ++i)
        grdRecords->setColumnWidth(i, m_table.columns[i].gridWidth);
}

void ExportWindow::showEvent(QShowEvent *event)
{
    AttachModel();
    QDialog::showEvent(event);
    if (!m_filled)
        Riempi();
}

void ExportWindow::Riempi()
{
    m_filled = true;
    AttachModel();
    ExportTables::Rows rows(m_table);
    // A failure keeps the rows read so far: the user may still look at them,
    // but they are not the archive, so they must not become an export.
    m_readError.clear();
    m_complete = rows.read(TextRules::Trim(m_archivePath), &m_readError);
    model->SetRows(std::move(rows));
    if (!m_complete)
        MessageBox::ShowError(this, QStringLiteral(
            "Attenzione: non è stato possibile leggere l'archivio per intero.\r\n\r\n"
            "L'elenco mostra soltanto le schede lette prima dell'errore e non può essere esportato.")
            + Reason());
}

QString ExportWindow::Reason() const
{
    return m_readError.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + m_readError;
}

void ExportWindow::cmdEsportaClick()
{
    // Taking the focus back from a cell still being edited commits the edit,
    // so the export sees what the grid shows.
    grdRecords->setFocus();
    if (!m_complete) {
        MessageBox::ShowError(this, QStringLiteral(
            "Attenzione: l'archivio non è stato letto per intero e i dati non possono essere esportati.\r\n\r\n"
            "Accertarsi che l'archivio sia raggiungibile e riaprire questa finestra.")
            + Reason());
        return;
    }
    TExcelExport::RunGrid(this, m_table.fileName, m_table.worksheet, ExportTables::ExportColumns(m_table), model->Store());
}

void ExportWindow::cmdEsportaXlsxClick()
{
    grdRecords->setFocus(); // commits a cell still being edited
    if (!m_complete) {
        MessageBox::ShowError(this, QStringLiteral(
            "Attenzione: l'archivio non è stato letto per intero e i dati non possono essere esportati.\r\n\r\n"
            "Accertarsi che l'archivio sia raggiungibile e riaprire questa finestra.")
            + Reason());
        return;
    }
    TExcelExport::RunGridXlsx(this, m_table.fileName, m_table.worksheet, ExportTables::ExportColumns(m_table),
                              model->Store());
}

void ExportWindow::cmdEsciClick() { close(); }

void ExportWindow::cmdGuidaClick() { ShowHelpTopic(this, m_topic); }
