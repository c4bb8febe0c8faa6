#include "base/TMisc.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

namespace {
TMisc::Handler &handler_()
{
    static TMisc::Handler h;
    return h;
}

// "mailto:…", "http://…", "https://…" are addresses; anything else is a path.
bool isAddress(const QString &text)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (text.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return true;
    // A Windows drive letter ("C:") is a path, not a scheme.
    return scheme.match(text).hasMatch() && !(text.size() >= 2 && text.at(1) == QLatin1Char(':'));
}
} // namespace

QString TMisc::Unquote(const QString &sCommand)
{
    // Only the pair the callers put around the whole text: a quote inside a
    // file name belongs to the name.
    if (sCommand.size() >= 2 && sCommand.startsWith(QLatin1Char('"')) && sCommand.endsWith(QLatin1Char('"')))
        return sCommand.mid(1, sCommand.size() - 2);
    return sCommand;
}

QUrl TMisc::Target(const QString &sCommand)
{
    const QString text = Unquote(sCommand);
    return isAddress(text) ? QUrl(text, QUrl::TolerantMode) : QUrl::fromLocalFile(text);
}

namespace {
bool &testResult_()
{
    static bool result = true;
    return result;
}
} // namespace

bool TMisc::Open(const QString &sCommand)
{
    if (handler_()) {
        handler_()(sCommand);
        return testResult_();
    }
    return QDesktopServices::openUrl(Target(sCommand));
}

void TMisc::SetHandlerForTesting(Handler handler)
{
    handler_() = std::move(handler);
    testResult_() = true;
}

void TMisc::SetOpenResultForTesting(bool result) { testResult_() = result; }
