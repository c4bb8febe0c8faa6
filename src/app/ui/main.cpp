/*
 * Runs the program from process-wide setup through the event loop to the closing steps.
 */
#include "base/BundledFonts.h"
#include "app/ui/VelloraApplication.h"
#include "app/ui/WindowRegistry.h"
#include "history/JournalWriter.h"
#include "backup/ui/TfrmCopia.h"
#include "base/ProgramFolder.h"
#include "storage/TArchivio.h"

int main(int argc, char *argv[])
{
    TArchivio::IgnoreFileSizeSignal();
    History::InstallJournal();
    // Draw every window in software, without the graphics card.
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
    // The attribute above must be set before this object exists; fonts and widgets need it
    // afterwards.
    VelloraApplication app(argc, argv);
    BundledFonts::Load();
    WindowRegistry::CreateAll();
    WindowRegistry::ShowFirst();
    const int rc = app.exec();
    AutomaticCopyAtEnd(ProgramFolder());
    // Widgets must be deleted while app still exists.
    WindowRegistry::DestroyAll();
    return rc;
}
