#pragma once
#include <QString>

// Rules a file name must keep to be the same file on Windows and Linux alike,
// in the program folder on a workstation, a USB stick or a shared folder.
namespace FileNames {

// < > : " / \ | ? * and the control characters: Windows refuses them in a
// file name (":" would also name an NTFS stream, "a.pdf:x").
bool IsForbiddenCharacter(QChar c);

// Whether name is one of Windows' device names, whatever follows its first
// dot and whatever blanks end the part before it: CON, PRN, AUX, NUL,
// COM0-COM9, LPT0-LPT9, and COM/LPT followed by ¹ ² ³, in any case.
// "NUL.pdf" and "nul .vlr" are the null device on Windows, not files.
bool IsDeviceName(const QString &name);

// Whether a file of this name can be made in folder: at most 255 bytes of
// name on Linux (UTF-8), 255 characters on Windows, and there a whole path of
// at most 259 characters, the limit of the programs that read the folder.
bool FitsFileSystem(const QString &folder, const QString &name);

} // namespace FileNames
