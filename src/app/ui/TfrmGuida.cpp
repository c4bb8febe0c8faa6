#include "app/ui/TfrmGuida.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TfrmGuida *frmGuida = nullptr;

TfrmGuida::TfrmGuida(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral(" Guida all'utilizzo del software"));
    setFixedSize(670, 572);
    lblTitolo = new QLabel(QStringLiteral("Argomento della guida."), this);
    lblTitolo->move(22, 118);
    txtGuida = new QPlainTextEdit(this);
    txtGuida->setReadOnly(true);
    txtGuida->setGeometry(22, 142, 625, 350);
    auto *btnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    btnChiudi->setGeometry(486, 504, 161, 38);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::close);
}

void TfrmGuida::SetTopic(const QString &title, const QString &text)
{
    lblTitolo->setText(title);
    lblTitolo->adjustSize();
    txtGuida->setPlainText(text);
}
