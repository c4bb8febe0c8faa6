#pragma once
#include "output/ui/ExportWindow.h"

// The owners-and-properties table of the archive open in the record editor,
// exported to "Proprietari_e_Immobili.xls".
class TfrmExpAnagrafica : public ExportWindow
{
    Q_OBJECT
public:
    explicit TfrmExpAnagrafica(QWidget *parent = nullptr);

    static const QColor Background; // the window's light grey

protected:
    void MakeOwnContents() override;
    void paintEvent(QPaintEvent *event) override;
};

extern TfrmExpAnagrafica *frmExpAnagrafica;
