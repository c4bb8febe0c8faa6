/*
 * Lists the records of the editor's archive in one window, where a line can be found, printed or
 * loaded. FormShow reads the archive afresh at each showing and hands the lines to the
 * RecordListPage, which holds them until FormClose empties it. Finding, printing and loading all
 * work on the lines in that page, so the button handlers do little more than pass the call on. A
 * double click loads the chosen record into the editor and closes the window.
 */
#include "lookup/ui/TfrmApriCondomino.h"

#include "widgets/Guard.h"
#include "base/AppSettings.h"
#include "widgets/GradientWidget.h"
#include "widgets/MessageBox.h"
#include "widgets/RecordEditor.h"
#include "lookup/ListLine.h"
#include "output/ui/ListPrint.h"
#include "lookup/ui/LookupLook.h"
#include "lookup/ui/RecordListPage.h"
#include "storage/TextRules.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

TfrmApriCondomino *frmApriCondomino = nullptr;

namespace {
const QColor kWheat(0xFFF5DEB3);
}

TfrmApriCondomino::TfrmApriCondomino(QWidget *parent)
    : LookupDialog(parent)
{
    setObjectName(QStringLiteral("frmApriCondomino"));
    LookupLook::SetUpWindow(this, QStringLiteral(" Apri scheda condomino"));
    MakeContentsNowOrWhenShown();
    FormCreate();
}

void TfrmApriCondomino::MakeContents()
{
    panContainer = new RecordListPage(this, QStringLiteral("Apri una scheda esistente"), kWheat);
    LookupLook::CentrePanel(this, panContainer);
    // Second names for controls that the page has made: they point into panContainer and are valid
    // only as long as it lives.
    imgLogo = panContainer->imgLogo;
    icoIstruzioni = panContainer->icoIstruzioni;
    imgLente = panContainer->imgLente;
    txtTrova = panContainer->txtTrova;
    btnTrova = panContainer->btnTrova;
    lstRecords = panContainer->lstRecords;
    lblRigo03 = panContainer->lblRigo03;
    btnChiudi = panContainer->btnChiudi;
    btnStampa = panContainer->btnStampa;

    GuardedConnect(btnTrova, &QPushButton::clicked, this, &TfrmApriCondomino::btnTrovaClick);
    GuardedConnect(btnStampa, &QPushButton::clicked, this, &TfrmApriCondomino::btnStampaClick);
    GuardedConnect(btnChiudi, &QPushButton::clicked, this, &TfrmApriCondomino::btnChiudiClick);
    GuardedConnect(panContainer, &RecordListPage::listDoubleClicked, this, &TfrmApriCondomino::lstRecordsDblClick);
}

void TfrmApriCondomino::FormCreate() { AppFormats::Install(); }

void TfrmApriCondomino::FormShow()
{
    panContainer->lastFind.clear();
    txtTrova->clear();
    QList<ListLine> lines;
    QString error;
    // A failure keeps what was read so far. A missing archive (removed since
    // the editor opened it) is simply an empty list; any other failure leaves
    // the list short of some records, and the user must know.
    const QString path = EditorFile();
    const bool complete = ReadListLines(path, lines, &error);
    // Filled even after a failed read, and before the message below, so the partial list is
    // already in place when the user is told about it.
    panContainer->Fill(std::move(lines));
    txtTrova->setFocus();
    if (!complete && QFileInfo::exists(path))
        MessageBox::ShowError(this, QStringLiteral("Attenzione: non è stato possibile leggere l'archivio per intero.\r\n\r\n"
                                                   "L'elenco mostra soltanto le schede lette prima dell'errore.\r\n\r\n")
                                        + error);
}

void TfrmApriCondomino::FormClose() { panContainer->Clear(); }

void TfrmApriCondomino::btnTrovaClick() { panContainer->Find(); }

void TfrmApriCondomino::btnStampaClick()
{
    // With no editor the list is still printed, under an empty archive name.
    ListPrint::PrintRecordList(this, Editor() ? Editor()->ArchiveName() : QString(), panContainer->Lines());
}

void TfrmApriCondomino::btnChiudiClick() { close(); }

void TfrmApriCondomino::lstRecordsDblClick()
{
    // Loaded before closing, because FormClose empties the list from which the choice is taken.
    panContainer->LoadChosen(Editor(), true);
    close();
}

