#pragma once
#include <QString>
#include <QWidget>

class GradientWidget;
class PictureButton;
class QLabel;
class QLineEdit;
class QPushButton;

// The login window: the program's main window and the first one shown.
// Nothing else is reachable until the application password has been typed;
// a correct one hands over to the start window, Cambia password to the
// change-password window, Esci ends the program.
class TfrmPassword : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmPassword(QWidget *parent = nullptr);

    GradientWidget *shpSfondo;
    GradientWidget *shpTitolo;
    PictureButton *imgLogo;
    QLabel *lblRigo05;
    GradientWidget *effPassword;
    QLineEdit *txtPassword;
    QPushButton *cmdOK;
    QPushButton *cmdEsci;
    QPushButton *btnCambiaPassword;
    // Work area of the check, never shown; the change-password window
    // empties it when it hands back.
    QString lblMemory;

public slots:
    void FormShow();
    void txtPasswordChange();
    void txtPasswordKeyUp();
    // True when the key was Enter (handled here).
    bool txtPasswordKeyDown(int key);
    void txtPasswordEnter();
    void txtPasswordExit();
    void cmdOKClick();
    void cmdEsciClick();
    void btnCambiaPasswordClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void applyOkRule();
    bool m_centred = false;
};

extern TfrmPassword *frmPassword;
