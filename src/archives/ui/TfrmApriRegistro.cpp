/*
 * Opens a modal export window on the chosen archive and, when the chooser is closed, hands over to
 * the start window.
 */
#include "archives/ui/TfrmApriRegistro.h"

#include "widgets/Modal.h"
#include "widgets/WindowFlow.h"
#include "output/ui/TfrmExpRegistro.h"

#include <QCloseEvent>

TfrmApriRegistro *frmApriRegistro = nullptr;

TfrmApriRegistro::TfrmApriRegistro(QWidget *parent)
    : ArchiveChooser(QStringLiteral(" Vellora 3.0 - Esportazione Registro"),
                     QStringLiteral("Apertura registro condominiale"), parent)
{
    setObjectName(QStringLiteral("frmApriRegistro"));
}

void TfrmApriRegistro::ApriScelto()
{
    auto *window = new TfrmExpRegistro(this);
    window->SetArchivePath(lblFile);
    Modal::Exec(window);
    // Deleted at once; as a child it would otherwise stay until the chooser is destroyed.
    delete window;
}

void TfrmApriRegistro::closeEvent(QCloseEvent *event)
{
    event->ignore();
    WindowFlow::HandOver(WindowFlow::StartWindow(), this);
}
