#pragma once
#include <QString>

class QWidget;
class TScheda; // the archive record (storage/TScheda.h); only named here

// What the other windows need of the record editor, and no more: the record
// list and the search window load the chosen record into it, the archive
// chooser opens an archive in it, and the windows it opens read which archive
// it shows. The editor implements it; the window registry hands it to the
// long-lived windows and the editor hands itself to the windows it opens, so
// none of them includes the editor's class.
class RecordEditor
{
public:
    // The archive open in the editor, as it was chosen (full path, not
    // trimmed), and the condominium's name as the name bar shows it.
    virtual QString ArchiveFile() const = 0;
    virtual QString ArchiveName() const = 0;

    // Shows a record read from the archive, with its number. False when the
    // user chose to stay on the record being edited (its unsaved changes).
    virtual bool LoadRecord(const TScheda &scheda, int numero) = 0;

    // Opens the archive 'file' under 'name' and takes over from the window
    // 'source' (the editor is shown, the source hidden).
    virtual void OpenArchive(const QString &file, const QString &name, QWidget *source) = 0;

protected:
    ~RecordEditor() = default;
};
