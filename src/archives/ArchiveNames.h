#pragma once
#include <QString>
#include <QStringList>

namespace ArchiveNames {

// The archives in a folder: plain files directly in it (no subfolders) whose
// names end in ".vlr", the extension in any case; in list order. Plain
// files only: pipes, devices and links (to a file too) are left out.
QStringList List(const QString &folder);

// Whether a condominium's name can become a plain file name in the program
// folder on Windows and Linux alike: none of < > : " / \ | ? * nor a control
// character, not a device name (CON, PRN, AUX, NUL, COM0-COM9, LPT0-LPT9, in
// any case, with or without an extension, see FileNames::IsDeviceName), not
// ending in a blank or a dot.
// Typed names are already partly filtered; this catches pasted ones.
bool IsSafeName(const QString &name);

// The typed characters the new-archive box swallows.
bool IsFilteredCharacter(QChar c);

} // namespace ArchiveNames
