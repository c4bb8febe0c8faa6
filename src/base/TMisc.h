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

    // Returns at once and reports nothing. The double quotes that callers put
    // around paths are removed before the desktop sees the text.
    static void Open(const QString &sCommand);

    // sCommand without the one pair of double quotes enclosing it, if any.
    static QString Unquote(const QString &sCommand);

    // What the desktop is asked to open: a mail link or web address as an
    // address, anything else (a drive-letter path included) as a local file.
    static QUrl Target(const QString &sCommand);

    // Tests replace the desktop call; the handler gets the text exactly as the
    // caller passed it. An empty function restores the desktop call.
    using Handler = std::function<void(const QString &)>;
    static void SetHandlerForTesting(Handler handler);
};
