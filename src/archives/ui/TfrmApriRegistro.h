#pragma once
#include <QWidget>

class TfrmApriRegistro : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmApriRegistro(QWidget *parent = nullptr);

    // The program folder while the list is shown; the chosen archive's full
    // path while an export window is open over the chooser.
    QString lblFile;

protected:
    void closeEvent(QCloseEvent *event) override;
};

extern TfrmApriRegistro *frmApriRegistro;
