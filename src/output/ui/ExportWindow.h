#pragma once
#include "base/HelpTopics.h"
#include "output/ExportTables.h"

#include "widgets/LaterContents.h"

class ExportGridModel;
class GradientWidget;
class PictureButton;
class QLabel;
class QTableView;

// What the two export windows share: the grid filled from an archive when
// the window is shown, the export, help and exit buttons, the status line.
class ExportWindow : public LaterContentsDialog
{
    Q_OBJECT
public:
    QWidget *panContainer;
    GradientWidget *shpSfondo;
    GradientWidget *shpInfo;
    PictureButton *imgLogo;
    PictureButton *icoHand;
    PictureButton *cmdEsporta;
    PictureButton *cmdEsportaXlsx; // the same table as an .xlsx workbook
    PictureButton *cmdGuida;
    PictureButton *cmdEsci;
    QTableView *grdRecords;
    ExportGridModel *model;
    QLabel *panInfo;

    // Fills the grid from the archive (done once, when the window is shown).
    // A read that fails leaves the rows read so far, tells the user and keeps
    // the export button from exporting them.
    void Riempi();

    // The archive the grid shows; the opening window hands it over before
    // the window is shown.
    void SetArchivePath(const QString &path) { m_archivePath = path; }

public slots:
    void cmdEsportaClick();
    void cmdEsportaXlsxClick();
    void cmdEsciClick();
    void cmdGuidaClick();

protected:
    ExportWindow(const ExportTables::Table &table, HelpTopic topic, const QString &readyText, QWidget *parent);

    void showEvent(QShowEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The window's parts are made when it is first shown, or at once (see
    // LaterContentsDialog); MakeOwnContents() adds what the derived window
    // has of its own.
    virtual void MakeOwnContents() {}
    // Hands the model to the grid, once.
    void AttachModel();

    // Lays the panel's parts out for a panel of this size.
    void LayOut(QSize panel);
    // Empties the status line when the mouse moves over this widget.
    void ClearsStatus(QWidget *widget);

private:
    void MakeContents() override;

    const ExportTables::Table &m_table;
    QString m_readyText;
    HelpTopic m_topic;
    QString m_archivePath;
    bool m_filled = false;
    bool m_complete = false; // the last filling read the whole archive
    QString m_readError;     // why it did not, as the archive told
    // The reason of the last failed filling, as a paragraph to add to a
    // message (empty when there is none).
    QString Reason() const;
};
