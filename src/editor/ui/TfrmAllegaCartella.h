#pragma once
#include <QDialog>

class QLineEdit;

class TfrmAllegaCartella : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAllegaCartella(QWidget *parent = nullptr);

    QString lblMemory; // caller mark: "proprietari" when opened by the editor
    QLineEdit *txtFile01, *txtFile02, *txtFile03;
    QLineEdit *txtDesc01, *txtDesc02, *txtDesc03;
};

extern TfrmAllegaCartella *frmAllegaCartella;
