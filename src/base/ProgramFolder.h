#pragma once
#include <QString>

// The folder of the program's executable, with a trailing separator. Archives,
// the password store, the attachments folder, the export files and the user
// guide all live there. The shipped program has no way to move it; tests point
// it at a temporary folder through SetProgramFolderForTesting.
QString ProgramFolder();

void SetProgramFolderForTesting(const QString &folder);
