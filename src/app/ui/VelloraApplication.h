#pragma once
#include "widgets/Guard.h"

#include <QApplication>

#include <utility>

// The application object. An exception that escapes an event handler does not
// end the program: its message is shown in an error box and work goes on.
//
// Handlers connected to signals are wrapped in the kit's Guard (see
// widgets/Guard.h), which shows the error box before the exception can unwind
// through Qt's frames. notify() stays as the last resort for what is not
// guarded.
class VelloraApplication : public QApplication
{
    Q_OBJECT
public:
    VelloraApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The kit's guard and report, under the application's name.
    static void ReportCurrentException() { ::ReportCurrentException(); }
    template <class Handler>
    static auto Guard(Handler handler) { return ::Guard(std::move(handler)); }
};
