#pragma once
#include "archives/ui/ArchiveChooser.h"

class RecordEditor;

// The archive chooser for records: Apri opens the chosen archive in the
// record editor.
class TfrmApriArchivio : public ArchiveChooser
{
    Q_OBJECT
public:
    explicit TfrmApriArchivio(QWidget *parent = nullptr);

    // Where closing leads: "avvio" (start window) or "password" (the record
    // editor on the chosen archive).
    QString lblMemory;

    // The record editor the chosen archive opens in (wired by the registry).
    void SetEditor(RecordEditor *editor) { m_editor = editor; }

protected:
    void Elenca() override;
    void ApriScelto() override;
    HelpTopic Argomento() const override { return HelpTopic::ProprietariImmobili; }
    void closeEvent(QCloseEvent *event) override;

private:
    RecordEditor *m_editor = nullptr;
};

extern TfrmApriArchivio *frmApriArchivio;
