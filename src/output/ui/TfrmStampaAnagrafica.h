#pragma once
#include <QStringList>
#include "widgets/LaterContents.h"

class GradientWidget;
class QLabel;
class QPushButton;

// "Stampa scheda": prints the record shown in the record editor, as its boxes
// stand (unsaved changes included), as the one-page record form.
class TfrmStampaAnagrafica : public LaterContentsDialog
{
    Q_OBJECT
public:
    explicit TfrmStampaAnagrafica(QWidget *parent = nullptr);

    GradientWidget *shpSfondo = nullptr;
    QLabel *imgSpiega01 = nullptr;
    QLabel *imgStampante = nullptr;
    GradientWidget *shpSeparatore = nullptr;
    QLabel *icoSezione = nullptr;
    QLabel *imgSpiega02 = nullptr;
    QPushButton *btnAnnulla = nullptr;
    QPushButton *btnStampa = nullptr;

    // The record to print as the editor's 45 boxes hold it, in field order;
    // the editor hands it over when it opens the window.
    void SetBoxes(const QStringList &boxes) { m_boxes = boxes; }

public slots:
    void btnAnnullaClick();
    void btnStampaClick();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void MakeContents() override;
    void FormCreate();

    QStringList m_boxes;
};

extern TfrmStampaAnagrafica *frmStampaAnagrafica;
