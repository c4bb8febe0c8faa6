#pragma once
#include <QList>
#include <QPair>
#include <QString>

// The hand-over of one condominium to a new administrator: besides its
// archive, the copy carries its registry as a workbook and the list of its
// records as a PDF, written by the program's export and print commands
// (vellora-cli-output, which holds the workbook writer and the report
// layout) so that they are the files those commands give.
namespace HandOver {

// The program that writes them, in the folder of the running program.
QString OutputProgram();

// Writes "Registro NOME.xlsx" and "Elenco NOME.pdf" of programFolder/NOME.vlr
// into 'folder' and gives them as the copy's further files (under
// "Consegna/"). False, with the reason, when either cannot be made.
bool MakeFiles(const QString &programFolder, const QString &name, const QString &folder,
               QList<QPair<QString, QString>> &files, QString &error);

} // namespace HandOver
