#pragma once
#include "output/ui/ExportWindow.h"

// The condominium registry of the archive chosen in the registry chooser,
// exported to "Vellora.xls".
class TfrmExpRegistro : public ExportWindow
{
    Q_OBJECT
public:
    explicit TfrmExpRegistro(QWidget *parent = nullptr);

protected:
    void MakeOwnContents() override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
};

extern TfrmExpRegistro *frmExpRegistro;
