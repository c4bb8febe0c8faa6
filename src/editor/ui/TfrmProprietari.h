#pragma once
#include "storage/TScheda.h"
#include "widgets/LaterContents.h"
#include "widgets/RecordEditor.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>

class GradientWidget;
class PictureButton;
class QLabel;
class QKeyEvent;
class QLineEdit;

// The record editor: one record of one condominium's archive at a time.
class TfrmProprietari : public LaterContents<QWidget>, public RecordEditor
{
    Q_OBJECT
public:
    explicit TfrmProprietari(QWidget *parent = nullptr);

    // The edit box of record field 0..44 (txtCondomino … txtEnergetica).
    QLineEdit *Box(int field) const;

    // Empties the 45 boxes, sets memVisibile to "OK", empties the six
    // attachment labels and lblPosizione, focuses txtCondomino.
    void SvuotaScheda();
    // Shows a record read from the archive, with its number.
    void CaricaScheda(const TScheda &scheda, int numero);

    // RecordEditor: what the other windows see of the editor.
    QString ArchiveFile() const override;
    QString ArchiveName() const override;
    bool LoadRecord(const TScheda &scheda, int numero) override;
    void OpenArchive(const QString &file, const QString &name, QWidget *source) override;

    // The texts of the 45 boxes as they stand, in field order.
    QStringList BoxTexts() const;

    // Whether the boxes or the attachments differ from the record as it was
    // loaded, emptied or last saved (blanks at the ends do not count).
    bool HasUnsavedChanges() const;

    // State read and written by the windows that work with the editor.
    QString lblFile;      // full path of the open archive
    QLabel *lblNome = nullptr; // the condominium's name in the name bar
    QString lblPosizione; // number of the record shown; empty for a new record
    QString memVisibile;  // visibility marker of the record shown
    QString lblFile01, lblFile02, lblFile03;
    QString lblDesc01, lblDesc02, lblDesc03;

    // The one-line hint of the bottom bar.
    QLabel *panInfo = nullptr;

    // Command bar, delete, and the buttons beside three boxes.
    PictureButton *cmdNuovo = nullptr, *cmdApri = nullptr, *cmdSalva = nullptr, *cmdDuplica = nullptr,
                  *cmdAllega = nullptr, *cmdTrova = nullptr, *cmdStampa = nullptr, *cmdEsporta = nullptr,
                  *cmdGuida = nullptr, *cmdEsci = nullptr, *cmdElimina = nullptr;
    PictureButton *cmdStorico = nullptr; // the changes of the record shown (Storico della scheda)
    PictureButton *btnCodFisc = nullptr, *btnPartitaIva = nullptr, *btnIban = nullptr, *btnEmail = nullptr;

    QWidget *panContainer = nullptr;

    // Background colours of an edit box.
    static const QColor IdleFill;    // AliceBlue
    static const QColor FocusedFill; // Yellow
    static const QColor BoxBorder;   // SkyBlue

public slots:
    void cmdNuovoClick();
    void cmdApriClick();
    void cmdSalvaClick();
    void cmdDuplicaClick();
    void cmdAllegaClick();
    void cmdTrovaClick();
    void cmdStampaClick();
    void cmdEsportaClick();
    void cmdGuidaClick();
    void cmdEsciClick();
    void cmdEliminaClick();
    void cmdStoricoClick();
    void btnCodFiscClick();
    void btnPartitaIvaClick();
    void btnIbanClick();
    void btnEmailClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // The record's texts as the editor holds them: the boxes, then the
    // attachments' names and descriptions and the record's number, trimmed.
    QStringList EditorTexts() const;
    // Takes the texts shown now as the saved state.
    void RememberShown();
    // Before the record shown gives way to another (Nuovo, Esci, a record
    // chosen in the list or the search): with unsaved changes, asks
    // "Salvare le modifiche alla scheda?". Sì saves (true once saved), No
    // lets them go, Annulla keeps them (false).
    bool ConfirmLeavingRecord();
    QStringList m_shown;

    void FormCreate();
    void MakeContents() override;
    void makeContentsFirst() const;
    void FormShow();
    void FormMouseMove();
    void BuildLayout();
    PictureButton *command(const char *name, const QString &caption, int x, int width, const char *hint);
    PictureButton *sideButton(const char *name, QRect geometry, std::function<QPixmap()> draw, const char *hint);
    GradientWidget *background(const char *name, QRect geometry, QColor top, QColor bottom);

    void PaintBox(QLineEdit *box, bool focused);
    void BoxTyping(int field);
    bool BoxKeyDown(int field, QKeyEvent *event);

    // Builds the record from the controls, with the given marker.
    TScheda SchedaFromEditor(const QString &visibile) const;
    // Writes the record as number n (n > 0) or appends it (n == 0); returns
    // its number. Throws on any archive failure.
    // Writes the record; avvisoStorico gets the notice of a history journal
    // that could not be written (the record is saved all the same).
    int ScriviInArchivio(const TScheda &scheda, int n, QString &avvisoStorico) const;
    void ShowReplacements(const TScheda &stored);

    std::array<QLineEdit *, TScheda::EditableCount> m_boxes{};
    QHash<QObject *, QString> m_hints;     // command -> its hint
    QList<QObject *> m_background;         // widgets whose mouse moves empty the hint
};

extern TfrmProprietari *frmProprietari;
