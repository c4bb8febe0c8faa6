/*
 * Ties a lookup window's contents to its show and close events: a show requested by the program
 * centres the window, then calls FormShow, while each way of closing, Escape included, meets in
 * closeEvent, which calls FormClose.
 */
#include "lookup/ui/LookupDialog.h"

#include "storage/TextRules.h"
#include "widgets/RecordEditor.h"

#include "widgets/GradientWidget.h"
#include "widgets/Placement.h"
#include "lookup/ui/LookupLook.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QShowEvent>

LookupDialog::LookupDialog(QWidget *parent)
    : LaterContentsDialog(parent)
{
}

void LookupDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // filling again then would restart a showing already under way.
    if (event->spontaneous())
        return;
    CentreOnScreen(this);
    FormShow();
}

void LookupDialog::closeEvent(QCloseEvent *event)
{
    if (ContentsMade())
        FormClose();
    QDialog::closeEvent(event);
}

void LookupDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape does what Chiudi does, through the same path (the list is
    // emptied as the window closes).
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void LookupDialog::paintEvent(QPaintEvent *) { PaintVerticalGradient(this, LookupLook::Top, LookupLook::Bottom); }

QString LookupDialog::EditorFile() const { return m_editor ? TextRules::Trim(m_editor->ArchiveFile()) : QString(); }
