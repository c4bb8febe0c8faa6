#pragma once
#include "lookup/SearchFilter.h"

#include "lookup/ui/LookupDialog.h"
#include <array>

class GradientWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class RecordListPage;
class RecordListView;

// The multi-field search: up to ten filters on the filter page; "Cerca"
// lists every visible record whose fields hold all the non-blank filters on
// the result page, which works like the record list window and adds a count
// line. Per use: the editor creates it, sets lblMemory, shows and deletes it.
class TfrmTrovaCondomini : public LookupDialog
{
    Q_OBJECT
public:
    explicit TfrmTrovaCondomini(QWidget *parent = nullptr);

    QString lblMemory; // caller mark: "proprietari" when opened by the editor
    QString lblConta = QStringLiteral("0"); // threshold of the last search, in decimal

    // Filter page.
    QWidget *panAvvio;
    QLabel *imgSpiega;
    QLabel *icoTrova01;
    QLineEdit *txtCondomino, *txtCodFisc, *txtCitta, *txtViaImmobile, *txtTitolo, *txtComproprietari,
        *txtCatasto, *txtDestinazione, *txtPersone, *txtNote;
    QLabel *lblAttendere;
    QPushButton *btnAnnulla;
    QPushButton *btnCerca;
    // The filter boxes and their highlights in filter order (the Enter chain).
    std::array<QLineEdit *, SearchFilter::Count> txtFiltri{};
    std::array<GradientWidget *, SearchFilter::Count> effCampo{};

    // Result page, with the controls of the record list window.
    RecordListPage *panContainer;
    QLabel *imgLogo;
    QLabel *icoIstruzioni;
    QLabel *imgLente;
    QLineEdit *txtTrova;
    QPushButton *btnTrova;
    RecordListView *lstRecords;
    QLabel *lblRigo03;
    QLabel *lblTrovate;
    QPushButton *btnChiudi;
    QPushButton *btnStampa;

public slots:
    void btnCercaMouseDown();
    void btnCercaClick();
    void btnAnnullaClick();
    void btnTrovaClick();
    void btnStampaClick();
    void btnChiudiClick();
    void lstRecordsDblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MakeContents() override;
    void BuildFilterPage();
    void FormCreate();
    void FormShow() override;
    void FormClose() override;
    // The per-box events of the ten filters (txtCondominoEnter, ...Exit,
    // ...KeyDown and so on), told apart by the filter's index.
    void FiltroEnter(int filter);
    void FiltroExit(int filter);
    bool FiltroKeyDown(int filter, QKeyEvent *event);
};

extern TfrmTrovaCondomini *frmTrovaCondomini;
