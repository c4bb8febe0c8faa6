#pragma once
#include <QString>
#include <QUrl>
#include <functional>

// The one way the program asks the desktop to open something with its
// associated program: a document path, a web address or a mail link.
class TMisc
{
public:
    TMisc() = delete;

    // Returns at once. The double quotes that callers put around paths are
    // removed before the desktop sees the text. False when the desktop has
    // no program for it (a computer without a spreadsheet program asked to
    // open an export); what the program then opens is not reported.
    static bool Open(const QString &sCommand);

    // sCommand without the one pair of double quotes enclosing it, if any.
    static QString Unquote(const QString &sCommand);

    // What the desktop is asked to open: a mail link or web address as an
    // address, anything else (a drive-letter path included) as a local file.
    static QUrl Target(const QString &sCommand);

    // Tests replace the desktop call; the handler gets the text exactly as the
    // caller passed it. An empty function restores the desktop call.
    using Handler = std::function<void(const QString &)>;
    static void SetHandlerForTesting(Handler handler);
    // What Open answers while a handler is set (true unless told).
    static void SetOpenResultForTesting(bool result);
};
