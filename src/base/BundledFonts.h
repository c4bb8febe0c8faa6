#pragma once

#include <QString>

// The portable Linux folder carries free fonts (Liberation, DejaVu) in
// lib/fonts/ beside the program, for computers that lack the faces the
// windows and reports ask for. Fontconfig never looks there by itself, so
// the program hands them to Qt at start-up. A program folder without
// lib/fonts/ (a developer build, Windows) loads nothing and uses the system's
// fonts.
namespace BundledFonts {

// The folder searched: ProgramFolder() + "lib/fonts/".
QString Folder();

// Registers every .ttf/.otf file of Folder() as an application font, for the
// windows and for the PDF reports of vellora-cli alike.
// Returns how many files Qt accepted. Needs a QGuiApplication.
int Load();

} // namespace BundledFonts
