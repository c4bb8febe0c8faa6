// The program's start-up exactly as main.cpp runs it (application object,
// the 19 windows created in order, the first one shown), ending once the
// first window has been painted. Only for the start-up benchmark: the shipped
// program has no way to end itself like this.
#include "FirstShow.h"

#include "app/ui/VelloraApplication.h"
#include "base/BundledFonts.h"
#include "app/ui/WindowRegistry.h"

int main(int argc, char *argv[])
{
    ReportMark("main");
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
    VelloraApplication app(argc, argv);
    FirstShowWatch::Install();
    ReportMark("application");
    BundledFonts::Load();
    ReportMark("fonts");
    WindowRegistry::CreateAll();
    ReportMark("windows-created");
    WindowRegistry::ShowFirst();
    const int rc = app.exec();
    WindowRegistry::DestroyAll();
    return rc;
}
