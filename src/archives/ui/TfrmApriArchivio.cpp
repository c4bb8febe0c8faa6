/*
 * Sends the chosen archive to the record editor, or goes back to the start window. lblMemory
 * decides which: a listing sets it to "avvio", ApriScelto sets "password" and closes, and
 * closeEvent reads it.
 */
#include "archives/ui/TfrmApriArchivio.h"

#include "base/ProgramFolder.h"
#include "widgets/WindowFlow.h"
#include "widgets/RecordEditor.h"
#include "storage/TextRules.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>

TfrmApriArchivio *frmApriArchivio = nullptr;

TfrmApriArchivio::TfrmApriArchivio(QWidget *parent)
    : ArchiveChooser(QStringLiteral(" Vellora 3.0 - Proprietari e Immobili"),
                     QStringLiteral("Apertura archivio proprietari e immobili"), parent)
{
    setObjectName(QStringLiteral("frmApriArchivio"));
}

void TfrmApriArchivio::Elenca()
{
    lblMemory = QStringLiteral("avvio");
    ArchiveChooser::Elenca();
}

void TfrmApriArchivio::ApriScelto()
{
    lblMemory = QStringLiteral("password");
    close();
}

void TfrmApriArchivio::closeEvent(QCloseEvent *event)
{
    // Ignored so that Qt does not close the widget itself.
    event->ignore();
    if (lblMemory == QLatin1String("password")) {
        // Dropping four characters turns "Rossi.vlr" into "Rossi"; qMin covers shorter names.
        const QString item = lstFiles->currentItem() ? lstFiles->currentItem()->text() : QString();
        // The listed file, blanks and all; the name without its extension.
        if (m_editor)
            m_editor->OpenArchive(ProgramFolder() + item, item.chopped(qMin<qsizetype>(4, item.size())), this);
    } else {
        WindowFlow::HandOver(WindowFlow::StartWindow(), this);
    }
}
