#pragma once
#include <QDialog>

class QLabel;
class QPlainTextEdit;

// The help window: one topic's title and paragraphs.
class TfrmGuida : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmGuida(QWidget *parent = nullptr);

    void SetTopic(const QString &title, const QString &text);

    QLabel *lblTitolo;
    QPlainTextEdit *txtGuida;
};

extern TfrmGuida *frmGuida;
