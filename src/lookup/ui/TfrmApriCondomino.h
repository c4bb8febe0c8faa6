#pragma once
#include "lookup/ui/LookupDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class RecordListPage;
class RecordListView;

// The record list: every visible record of the editor's archive as a summary
// line, sorted; find in the list, print it, double click to load a record
// into the editor. Per use: the editor creates, shows and deletes it.
class TfrmApriCondomino : public LookupDialog
{
    Q_OBJECT
public:
    explicit TfrmApriCondomino(QWidget *parent = nullptr);

    RecordListPage *panContainer;
    // The controls of the panel, by their names.
    QLabel *imgLogo;
    QLabel *icoIstruzioni;
    QLabel *imgLente;
    QLineEdit *txtTrova;
    QPushButton *btnTrova;
    RecordListView *lstRecords;
    QLabel *lblRigo03;
    QPushButton *btnChiudi;
    QPushButton *btnStampa;

public slots:
    void btnTrovaClick();
    void btnStampaClick();
    void btnChiudiClick();
    void lstRecordsDblClick();

private:
    void MakeContents() override;
    void FormCreate();
    void FormShow() override;
    void FormClose() override;
};

extern TfrmApriCondomino *frmApriCondomino;
