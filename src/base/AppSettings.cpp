#include "base/AppSettings.h"

#include "BuildSettings.h"

#include <QLocale>

namespace AppSettings {
QString WebSite() { return QStringLiteral(VELLORA_WEB_SITE_VALUE); }
QString InfoMail() { return QStringLiteral(VELLORA_INFO_MAIL_VALUE); }
QString InitialPassword() { return QStringLiteral(VELLORA_INITIAL_PASSWORD_VALUE); }
} // namespace AppSettings

namespace AppFormats {
QString ShortDateFormat() { return QStringLiteral("dd/MM/yyyy"); }
QChar DecimalSeparator() { return QLatin1Char(','); }

void Install()
{
    // The Italian locale gives ',' as decimal separator; dates are always
    // formatted with ShortDateFormat(), never with the locale's own format.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}
} // namespace AppFormats
