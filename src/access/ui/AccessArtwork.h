#pragma once
#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QStringList>

// The fonts of the two password windows: the captions over the boxes, and
// the password boxes themselves.
QFont CaptionFont();
QFont PasswordBoxFont();

// The padlock logo of the two password windows: a padlock at the left and a
// title with its explanation beside it, in the windows' own two fonts.
QPixmap PadlockLogo(QSize size, const QString &title, const QStringList &lines);
