#include "app/ui/VelloraApplication.h"

#include "widgets/EnterPressesButton.h"
#include "widgets/Placement.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

VelloraApplication::VelloraApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setQuitOnLastWindowClosed(false);
    EnterPressesButton::Install();
    ScreenFit::Install();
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

bool VelloraApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ::ReportCurrentException();
    }
    return false;
}
