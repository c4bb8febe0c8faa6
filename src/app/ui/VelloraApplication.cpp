#include "app/ui/VelloraApplication.h"

#include "app/ui/EnterPressesButton.h"
#include "app/ui/MessageBox.h"
#include "storage/TArchivio.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <exception>

VelloraApplication::VelloraApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setQuitOnLastWindowClosed(false);
    EnterPressesButton::Install();
    // Qt's own dialogs (print dialog, file chooser, standard buttons) in
    // Italian. Without the translation file they speak English, and the
    // program works all the same.
    auto *translator = new QTranslator(this);
    if (translator->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
    else
        delete translator;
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
