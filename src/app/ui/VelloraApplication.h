#pragma once
#include <QApplication>

#include <exception>
#include <type_traits>
#include <utility>

// The application object. An exception that escapes an event handler does not
// end the program: its message is shown in an error box and work goes on.
//
// Qt's own code is built without exception cleanup: an exception that unwinds
// through its frames (the mouse handling in QApplication::notify, the button
// that emits clicked) skips the destructors of their locals, and those objects
// leak. Handlers connected to signals should therefore be wrapped in Guard(),
// which shows the error box before the exception leaves the handler. notify()
// stays as the last resort for what is not guarded.
class VelloraApplication : public QApplication
{
    Q_OBJECT
public:
    VelloraApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Shows the error box for the exception being handled (call it inside a
    // catch block).
    static void ReportCurrentException();

    // A handler that never lets an exception out: Guard([&] { ... }) in
    // place of the lambda given to connect().
    template <class Handler>
    static auto Guard(Handler handler)
    {
        return [handler = std::move(handler)](auto &&...args) mutable {
            try {
                // Like connect(), the handler may take fewer arguments than
                // the signal gives (clicked(bool) to a handler of none).
                if constexpr (std::is_invocable_v<Handler &, decltype(args)...>)
                    handler(std::forward<decltype(args)>(args)...);
                else
                    handler();
            } catch (...) {
                ReportCurrentException();
            }
        };
    }
};
