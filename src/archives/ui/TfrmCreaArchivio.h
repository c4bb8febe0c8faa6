#pragma once
#include <QWidget>

class PictureButton;
class QLineEdit;

// Creates the empty archive of a new condominium in the program folder.
class TfrmCreaArchivio : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmCreaArchivio(QWidget *parent = nullptr);

    QLineEdit *txtFile;
    QString lblFile; // full path of the last attempt
    PictureButton *btnApplica;
    PictureButton *btnAnnulla;
    PictureButton *imgGuida;
    PictureButton *icoIstruzioni;

public slots:
    void btnApplicaClick();
    void btnAnnullaClick();
    void imgGuidaClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *m_container;
};

extern TfrmCreaArchivio *frmCreaArchivio;
