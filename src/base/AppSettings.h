#pragma once
#include <QString>

// Values fixed when the program is built (see the cache variables of the
// top-level CMakeLists.txt). One place, so windows and help texts agree.
namespace AppSettings {
QString WebSite();          // the maker's web site address
QString InfoMail();         // the maker's information e-mail address
QString InitialPassword();  // the password of a newly installed program folder
}

// Date and number formats in force from start-up on, whatever the
// workstation's regional settings.
namespace AppFormats {
QString ShortDateFormat();  // "dd/MM/yyyy" in Qt's notation: dd/mm/yyyy
QChar DecimalSeparator();   // ','
// Installs them process-wide (the default QLocale); called at start-up and by
// the windows that set them when they are created.
void Install();
}
