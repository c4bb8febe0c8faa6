#pragma once
#include <QPixmap>
#include <QSize>
#include <QStringList>

// The padlock logo of the two password windows: a padlock at the left and a
// title with its explanation beside it.
QPixmap PadlockLogo(QSize size, const QString &title, const QStringList &lines);
