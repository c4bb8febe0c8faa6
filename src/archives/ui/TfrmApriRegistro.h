#pragma once
#include "archives/ui/ArchiveChooser.h"

// The archive chooser for the registry: Apri opens a registry export window
// over the chooser, which reads the chosen archive from lblFile.
class TfrmApriRegistro : public ArchiveChooser
{
    Q_OBJECT
public:
    explicit TfrmApriRegistro(QWidget *parent = nullptr);

protected:
    void ApriScelto() override;
    HelpTopic Argomento() const override { return HelpTopic::EsportazioneRegistro; }
    void closeEvent(QCloseEvent *event) override;
};

extern TfrmApriRegistro *frmApriRegistro;
