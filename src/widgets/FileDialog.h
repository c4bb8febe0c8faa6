#pragma once
#include <QList>
#include <QString>

class QWidget;

// The file chooser. Tests queue the next chosen paths (an empty path is a
// cancelled chooser) and read back the titles and filters asked for.
class FileDialog
{
public:
    struct Asked {
        QString title;
        QString filter;
    };

    // The chosen file's full path, or an empty text when cancelled.
    static QString GetOpenFileName(QWidget *parent, const QString &title, const QString &filter);
    // A folder chosen (its full path), or an empty text when cancelled. Tests
    // answer it from the same queue; it is asked with an empty filter.
    static QString GetExistingDirectory(QWidget *parent, const QString &title, const QString &start = {});

    static void SetTestingMode(bool on);
    static void QueueAnswer(const QString &path);
    static QList<Asked> TakeAsked();
    static void Reset();
};
