#pragma once
#include <QString>
#include <QWidget>

class GradientWidget;
class PictureButton;
class QLabel;
class QLineEdit;
class QPushButton;

// The change-password window, opened from the login window before any login.
// It asks for the old password, the new one and its confirmation, and writes
// the new one into the password store. Closing it, by Chiudi or after a
// change, always hands back to the login window with an empty password box.
class TfrmCambiaPassword : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmCambiaPassword(QWidget *parent = nullptr);

    GradientWidget *shpSfondo;
    PictureButton *imgLogo;
    QLabel *lblRigo05;
    QLabel *lblRigo06;
    QLabel *lblRigo07;
    GradientWidget *effPasswordOld;
    GradientWidget *effPasswordNew;
    GradientWidget *effConferma;
    QLineEdit *txtPasswordOld;
    QLineEdit *txtPasswordNew;
    QLineEdit *txtConferma;
    QPushButton *cmdOK;
    QPushButton *cmdEsci;
    // Work area of the change, never shown; emptied on every showing.
    QString lblMemory;

public slots:
    void FormShow();
    void FormClose();
    void cmdOKClick();
    void cmdEsciClick();
    void txtPasswordOldChange();
    void txtPasswordOldKeyUp();
    void txtPasswordNewChange();
    void txtPasswordNewKeyUp();
    void txtConfermaChange();
    void txtConfermaKeyUp();
    // Each returns true when the key was Enter (handled here).
    bool txtPasswordOldKeyDown(int key);
    bool txtPasswordNewKeyDown(int key);
    bool txtConfermaKeyDown(int key);
    void txtPasswordOldEnter();
    void txtPasswordOldExit();
    void txtPasswordNewEnter();
    void txtPasswordNewExit();
    void txtConfermaEnter();
    void txtConfermaExit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void applyOkRule();
    bool m_centred = false;
};

extern TfrmCambiaPassword *frmCambiaPassword;
