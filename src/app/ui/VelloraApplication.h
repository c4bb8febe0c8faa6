#pragma once
#include <QApplication>

// The application object. An exception that escapes an event handler does not
// end the program: its message is shown in an error box and work goes on.
class VelloraApplication : public QApplication
{
    Q_OBJECT
public:
    VelloraApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
