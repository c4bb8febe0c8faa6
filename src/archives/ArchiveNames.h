#pragma once
#include <QString>
#include <QStringList>

namespace ArchiveNames {

// The archives in a folder: plain files directly in it (no subfolders) whose
// names end in ".vlr", the extension in any case; in list order.
QStringList List(const QString &folder);

// Whether a condominium's name can become a file name in the program folder
// without leaving it: no '/' or '\', no "..", no control character. Typed
// names are already filtered; this catches pasted ones.
bool IsSafeName(const QString &name);

// The typed characters the new-archive box swallows.
bool IsFilteredCharacter(QChar c);

} // namespace ArchiveNames
