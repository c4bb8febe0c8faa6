#pragma once
#include "archives/ui/ArchiveChooser.h"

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

protected:
    void Elenca() override;
    void ApriScelto() override;
    HelpTopic Argomento() const override { return HelpTopic::ProprietariImmobili; }
    void closeEvent(QCloseEvent *event) override;
};

extern TfrmApriArchivio *frmApriArchivio;
