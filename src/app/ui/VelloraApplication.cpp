#include "app/ui/VelloraApplication.h"

#include "app/ui/MessageBox.h"
#include "storage/TArchivio.h"

#include <exception>

VelloraApplication::VelloraApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setQuitOnLastWindowClosed(false);
}

void VelloraApplication::ReportCurrentException()
{
    try {
        throw;
    } catch (const ArchiveError &e) {
        MessageBox::ShowError(nullptr, e.message());
    } catch (const std::exception &e) {
        MessageBox::ShowError(nullptr, QString::fromUtf8(e.what()));
    } catch (...) {
        MessageBox::ShowError(nullptr, QStringLiteral("Si è verificato un errore imprevisto."));
    }
}

bool VelloraApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportCurrentException();
    }
    return false;
}
