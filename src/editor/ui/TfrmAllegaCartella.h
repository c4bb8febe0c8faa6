#pragma once
#include "widgets/LaterContents.h"
#include <QStringList>

class PictureButton;
class QLabel;
class QLineEdit;
class QPushButton;

// Up to three files attached to the record shown in the editor: each is
// copied into the attachments folder and named, with a description, in the
// record.
class TfrmAllegaCartella : public LaterContentsDialog
{
    Q_OBJECT
public:
    explicit TfrmAllegaCartella(QWidget *parent = nullptr);

    QString lblMemory; // caller mark: "proprietari" when opened by the editor
    QLineEdit *txtFile01, *txtFile02, *txtFile03;
    QLineEdit *txtDesc01, *txtDesc02, *txtDesc03;
    QPushButton *btnSfoglia01, *btnSfoglia02, *btnSfoglia03;
    QPushButton *btnApri01, *btnApri02, *btnApri03;
    PictureButton *imgCancella01, *imgCancella02, *imgCancella03;
    QPushButton *btnApplica;
    QPushButton *btnAnnulla;
    PictureButton *imgLogo;

public slots:
    void btnSfoglia01Click() { Sfoglia(0); }
    void btnSfoglia02Click() { Sfoglia(1); }
    void btnSfoglia03Click() { Sfoglia(2); }
    void btnApri01Click() { Apri(0); }
    void btnApri02Click() { Apri(1); }
    void btnApri03Click() { Apri(2); }
    void imgCancella01Click() { Cancella(0); }
    void imgCancella02Click() { Cancella(1); }
    void imgCancella03Click() { Cancella(2); }
    void btnApplicaClick();
    void btnAnnullaClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void MakeContents() override;

    // The six boxes' texts (file, description, for each slot), and as they
    // were when the window was shown.
    QStringList Testi() const;
    QStringList m_testiMostrati;

    struct Slot {
        QLineEdit *file;
        QLineEdit *desc;
        QPushButton *sfoglia;
        QPushButton *apri;
        PictureButton *cancella;
    };
    void Sfoglia(int slot);
    void Apri(int slot);
    void Cancella(int slot);
    void RegolaApri(int slot);

    Slot m_slots[3];
};

extern TfrmAllegaCartella *frmAllegaCartella;
