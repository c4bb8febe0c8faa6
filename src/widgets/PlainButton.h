#pragma once
#include <QPushButton>
#include <QString>

// A push button of the tools windows, named for the tests. Never the
// dialog's default: Enter typed in a box of the window does not press it.
inline QPushButton *PlainButton(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}
